# Sourced by the build scripts: compiles through ccache when it is installed, so the
# trees CI builds (and fresh clones of the repository on the same machine) reuse each
# other's objects. Paths are hashed relative to the clone, and the working folder is left
# out, so two clones share the cache; a compile definition holding a path still differs
# between clones and is then compiled anew. Sets cache_args for the configure step.
cache_args=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
  cache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
