# Sourced by scripts/build and scripts/test: when ccache is present, compile through it so a
# second build of the same sources (another clone, the sanitizer build after a rebuild) reuses
# the objects. Paths are made relative to the clone, so clones in other folders share hits.
cmake_launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
  cmake_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
