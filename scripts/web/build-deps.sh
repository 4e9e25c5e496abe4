#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly (emscripten) from Debian source packages, into a
# cache outside the clone, and prints "web-deps: <prefix>" on the last line of stdout. Safe to run
# again: a package already built with the same recipe, emcc and package version is skipped.
#
#   bash scripts/web/build-deps.sh            every package
#   bash scripts/web/build-deps.sh sdl2_ttf   that package and what it needs
#
#   CAT_VILLAGE_WEB_DEPS=DIR         the cache (default ~/.cache/cat-village/web-deps);
#                                    the libraries install into DIR/prefix
#   CAT_VILLAGE_WEB_DEPS_JOBS=N      make/ninja jobs per package (default: nproc)
#   CAT_VILLAGE_WEB_DEPS_KEEP_WORK=1 keep DIR/work/<package> after a successful build
#
# Each package's recipe is scripts/web/deps/<name>.sh: the Debian source package it comes from,
# the packages it needs, and a build_package function run in the unpacked source tree.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
recipes="$here/deps"
cache="${CAT_VILLAGE_WEB_DEPS:-$HOME/.cache/cat-village/web-deps}"
prefix="$cache/prefix"
jobs="${CAT_VILLAGE_WEB_DEPS_JOBS:-$(nproc)}"
started=$(date +%s)

say() { echo "build-deps: $*" >&2; }
die() { say "$*"; exit 1; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
APT_OPTS=()
# As root, apt cannot hand downloads to its unprivileged "_apt" user in a folder root owns.
if [ "$(id -u)" -eq 0 ]; then APT_OPTS=(-o APT::Sandbox::User=root); fi

# ---- tools and deb-src ---------------------------------------------------------------------

# "tcl" is the package that provides tclsh (SQLite generates its amalgamation with it); gcc builds
# SQLite's generator tools natively.
tools=(emscripten dpkg-dev tcl python3 cmake ninja-build make pkg-config gcc libc6-dev xz-utils
  perl)
src_list=/etc/apt/sources.list.d/cat-village-src.sources

# The binary archives' stanzas from debian.sources, turned into deb-src ones, so that the
# sources come from the same mirror, suites and keys as the installed packages.
deb_src_stanzas() {
  awk '
    function flush() {
      if (is_deb && uris != "") {
        printf "%sTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", sep, uris, suites, comps
        if (signed != "") printf "Signed-By: %s\n", signed
        sep = "\n"
      }
      is_deb = 0; uris = suites = comps = signed = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    {
      key = $1; sub(/:$/, "", key); val = $0; sub(/^[^:]*:[ \t]*/, "", val)
      if (key == "Types") is_deb = (" " val " " ~ / deb /)
      else if (key == "URIs") uris = val
      else if (key == "Suites") suites = val
      else if (key == "Components") comps = val
      else if (key == "Signed-By") signed = val
    }
    END { flush() }
  ' /etc/apt/sources.list.d/debian.sources
}

ensure_tools() {
  local need_update=0 missing=() p wanted
  [ -f /etc/apt/sources.list.d/debian.sources ] ||
    die "no /etc/apt/sources.list.d/debian.sources to copy the deb-src entries from; enable deb-src by hand"
  wanted="$(deb_src_stanzas)"
  [ -n "$wanted" ] || die "/etc/apt/sources.list.d/debian.sources has no 'Types: deb' stanza"
  if [ ! -f "$src_list" ] || [ "$(cat "$src_list")" != "$wanted" ]; then
    say "enabling Debian source packages in $src_list"
    printf '%s\n' "$wanted" | $SUDO tee "$src_list" >/dev/null
    need_update=1
  fi
  if ! compgen -G "/var/lib/apt/lists/*_Sources*" >/dev/null; then need_update=1; fi
  for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then need_update=1; fi
  export DEBIAN_FRONTEND=noninteractive
  if [ "$need_update" = 1 ]; then $SUDO apt-get update -qq >&2; fi
  if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
}

# ---- the packages ---------------------------------------------------------------------------

# name: recipe file; source[name]: Debian source package; needs[name]: names built first.
declare -A source needs version key state
names=()

load_recipes() {
  local f name
  for f in "$recipes"/*.sh; do
    name="$(basename "$f" .sh)"
    names+=("$name")
    # Only the two header variables are read here; build_package runs later, in its own shell.
    source[$name]="$(source_package="" && . "$f" && echo "$source_package")"
    needs[$name]="$(needs="" && . "$f" && echo "$needs")"
    [ -n "${source[$name]}" ] || die "$f sets no source_package"
  done
}

# Every source version apt knows of, newest first, by source package.
declare -A known
list_known_versions() {
  local field val pkg="" v i j sorted
  local -A seen=()
  while read -r field val; do
    case "$field" in
      Package:) pkg="$val" ;;
      Version:) [ -n "${seen[$pkg/$val]:-}" ] || known[$pkg]+="$val "; seen[$pkg/$val]=1 ;;
    esac
  done < <(apt-cache showsrc --only-source \
    $(for name in "${names[@]}"; do echo "${source[$name]}"; done | sort -u))
  for pkg in "${!known[@]}"; do
    sorted=()
    for v in ${known[$pkg]}; do
      i=${#sorted[@]}
      while [ "$i" -gt 0 ] && dpkg --compare-versions "$v" gt "${sorted[$((i - 1))]}"; do
        sorted[$i]="${sorted[$((i - 1))]}"; i=$((i - 1))
      done
      sorted[$i]="$v"
    done
    known[$pkg]="${sorted[*]}"
  done
}

# The version to build: the newest one whose source can be fetched (a mirror may list a version
# it does not hold yet), or the one already built when no newer one can be fetched.
choose_version() {
  local name="$1" src="${source[$1]}" v built probe
  built="$(sed -n 2p "$stamps/$name" 2>/dev/null || true)"
  probe="$(mktemp -d "$cache/work/probe.XXXXXX")"
  for v in ${known[$src]:-}; do
    if [ "$v" = "$built" ] ||
      (cd "$probe" && apt-get source --download-only --dsc-only -qq "${APT_OPTS[@]}" "$src=$v") \
        >/dev/null 2>&1; then
      rm -rf "$probe"
      echo "$v"
      return 0
    fi
    say "$name: the source of $src $v cannot be fetched, trying an older version"
  done
  rm -rf "$probe"
  say "$name: no version of the source package $src can be fetched (known: ${known[$src]:-none})"
  return 1
}

find_versions() {
  local name dir="$cache/work/versions" bad=0
  list_known_versions
  rm -rf "$dir" && mkdir -p "$dir"
  for name in "${names[@]}"; do (choose_version "$name" >"$dir/$name") & done
  wait
  for name in "${names[@]}"; do
    version[$name]="$(cat "$dir/$name")"
    [ -n "${version[$name]}" ] || bad=1
  done
  rm -rf "$dir"
  [ "$bad" = 0 ] || die "cannot fetch every source package (see above)"
}

# A package's key changes with this script, its recipe, emcc, its version and the keys of the
# packages it is built against.
compute_key() {
  local name="$1" dep deps_keys=""
  [ -n "${key[$name]:-}" ] && return
  for dep in ${needs[$name]}; do
    [ -n "${source[$dep]:-}" ] || die "$name needs $dep, which has no recipe"
    compute_key "$dep"
    deps_keys+="$dep=${key[$dep]} "
  done
  key[$name]="$(printf '%s\n' "$driver_hash" "$(sha256sum <"$recipes/$name.sh")" "$emcc_version" \
    "${version[$name]}" "$deps_keys" | sha256sum | cut -c1-32)"
}

# The wanted names plus everything they need, marked "pending".
select_packages() {
  local name dep
  for name in "$@"; do
    [ -n "${source[$name]:-}" ] || die "no recipe for '$name' (known: ${names[*]})"
    [ "${state[$name]:-}" = pending ] && continue
    state[$name]=pending
    for dep in ${needs[$name]}; do select_packages "$dep"; done
  done
}

# ---- building one package (runs in a background shell) -------------------------------------

# The cmake build most recipes use: static, -O2, Ninja, C++ with exceptions, installing into the
# prefix and finding what earlier packages installed there.
cmake_build() {
  emcmake cmake -S . -B _build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$recipes/emscripten.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="-fexceptions" \
    -DCMAKE_EXE_LINKER_FLAGS="-fexceptions" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@"
  cmake --build _build -j "$jobs"
  cmake --install _build
}

build_one() {
  local name="$1" work="$cache/work/$1" dsc
  rm -rf "$work"
  mkdir -p "$work"
  cd "$work"
  apt-get source --download-only -qq "${APT_OPTS[@]}" "${source[$name]}=${version[$name]}"
  dsc="$(ls ./*.dsc)"
  dpkg-source -x "$dsc" src
  cd src
  # For recipes: the Debian version without epoch and Debian revision, e.g. 1.7.1.
  upstream_version="${version[$name]#*:}"
  upstream_version="${upstream_version%-*}"
  # Not "a && b": set -e would not stop build_package at its first failing step.
  (
    . "$recipes/$name.sh"
    build_package
  )
  printf '%s\n' "${key[$name]}" "${version[$name]}" >"$stamps/$name"
  cd "$cache"
  [ "${CAT_VILLAGE_WEB_DEPS_KEEP_WORK:-0}" = 1 ] || rm -rf "$work"
}

# ---- main -----------------------------------------------------------------------------------

ensure_tools
export NODE_PATH=/usr/share/nodejs   # emcc's JS optimiser needs acorn from there
# Only what earlier packages installed, never the machine's own (native) libraries.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" PKG_CONFIG_PATH=""
export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"   # what emconfigure hands pkg-config
export prefix jobs

# The toolchain file also asks "em-config CACHE" (a python start) three times per configure
# check; a shim on PATH answers from what it said once. See deps/emscripten.cmake for the rest.
shims="$cache/work/bin"
mkdir -p "$shims"
real_em_config="$(command -v em-config)" || die "em-config not found (is emscripten installed?)"
cat >"$shims/em-config" <<EOF
#!/bin/sh
if [ "\$*" = CACHE ]; then echo '$("$real_em_config" CACHE)'; exit 0; fi
exec '$real_em_config' "\$@"
EOF
chmod +x "$shims/em-config"
export PATH="$shims:$PATH"
export CAT_VILLAGE_EMSCRIPTEN_TOOLCHAIN
CAT_VILLAGE_EMSCRIPTEN_TOOLCHAIN="$("$real_em_config" EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
[ -f "$CAT_VILLAGE_EMSCRIPTEN_TOOLCHAIN" ] || die "no $CAT_VILLAGE_EMSCRIPTEN_TOOLCHAIN"

stamps="$cache/stamps"
logs="$cache/logs"
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/share" "$stamps" "$logs" "$cache/work"
driver_hash="$(cat "$here/$(basename "$0")" "$recipes"/*.cmake | sha256sum | cut -d' ' -f1)"
emcc_version="$(emcc --version | sed -n 1p)"

load_recipes
find_versions
for name in "${names[@]}"; do compute_key "$name"; done
if [ $# -gt 0 ]; then select_packages "$@"; else select_packages "${names[@]}"; fi

declare -A pid_of_name name_of_pid began
failed=()
for name in "${!state[@]}"; do
  if [ -f "$stamps/$name" ] && [ "$(head -n1 "$stamps/$name")" = "${key[$name]}" ]; then
    state[$name]=done
    echo "  $name ${version[$name]}: cached"
  fi
done

# Starts every pending package whose needs are built; gives up on those whose needs failed.
launch_ready() {
  local name dep ready
  for name in "${names[@]}"; do
    [ "${state[$name]:-}" = pending ] || continue
    ready=1
    for dep in ${needs[$name]}; do
      case "${state[$dep]}" in
        done) ;;
        failed | blocked) ready=0; state[$name]=blocked
          echo "  $name ${version[$name]}: not built, $dep failed"; break ;;
        *) ready=0 ;;
      esac
    done
    [ "$ready" = 1 ] || continue
    rm -f "$stamps/$name"
    began[$name]=$(date +%s)
    (build_one "$name") >"$logs/$name.log" 2>&1 &
    pid_of_name[$name]=$!
    name_of_pid[$!]="$name"
    state[$name]=running
  done
}

running() { local n; for n in "${!state[@]}"; do [ "${state[$n]}" = running ] && return 0; done; return 1; }

launch_ready
while running; do
  finished=""
  set +e
  wait -n -p finished "${pid_of_name[@]}"
  rc=$?
  set -e
  [ -n "$finished" ] || continue
  name="${name_of_pid[$finished]}"
  unset "pid_of_name[$name]"
  seconds=$(($(date +%s) - began[$name]))
  if [ "$rc" = 0 ] && [ -f "$stamps/$name" ]; then
    state[$name]=done
    echo "  $name ${version[$name]}: built, $seconds s"
  else
    state[$name]=failed
    failed+=("$name")
    echo "  $name ${version[$name]}: FAILED after $seconds s (log: $logs/$name.log)"
    {
      echo "---- last lines of $logs/$name.log ----"
      tail -n 40 "$logs/$name.log"
      echo "----"
    } >&2
  fi
  launch_ready
done

elapsed=$(($(date +%s) - started))
if [ ${#failed[@]} -gt 0 ]; then
  say "failed: ${failed[*]} (after $elapsed s)"
  exit 1
fi
say "all done in $elapsed s"
echo "web-deps: $prefix"
