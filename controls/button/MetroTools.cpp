#include "controls/button/MetroTools.h"
