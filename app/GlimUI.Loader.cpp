// The six-picture grid's part in the loads: with the grid chosen, Generate fills
// it and Reload redraws it; a single picture's load shows the picture area again.
#include "app/GlimUI.h"

bool TForm1::GridChosen() const
{
    return MultiView->isChecked();
}

void TForm1::FillGrid()
{
    FillMultiView();
}

void TForm1::RedrawGrid()
{
    MultiViewList->update();
}

void TForm1::ClearGrid()
{
    MultiCollect.Clear();
    MultiViewList->update();
    for (int cell = 1; cell <= 6; ++cell)
        MultV[static_cast<size_t>(cell)]->update();
}

void TForm1::ShowSinglePicture()
{
    MultiViewList->hide();
    imgd->show();
}
