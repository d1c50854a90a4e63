#!/usr/bin/env bash
# Builds the packages, checks them with lintian, unpacks each with dpkg -x and runs its command-line
# converter from the unpacked root.
set -euo pipefail
build=$1
sample=$2
# ON when the build took Debian's hardening flags (an optimized build; not a sanitizer or Debug build).
hardened=${3:-ON}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FALLO: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
# Reproducible: packing the same build again gives the same bytes (files dated by the commit, archives
# in a fixed order, the programs stripped alike).
cpack --config "$build/CPackConfig.cmake" -B "$tmp/again" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
for deb in "$tmp"/out/*.deb; do
  cmp "$deb" "$tmp/again/$(basename "$deb")" || fail "$(basename "$deb") cambia de una construcción a otra"
done

check_package() {
  local package=$1 cli=$2 window=$3 level_table=$4
  local deb
  deb=$(ls "$tmp"/out/${package}_*.deb) || fail "no hay paquete $package"
  local depends
  depends=$(dpkg-deb --field "$deb" Depends)
  grep -q libc6 <<<"$depends" || fail "$package sin dependencias"
  # Qt's Spanish texts are inside the window: not every language of Qt as a dependency.
  grep -q qt6-translations-l10n <<<"$depends" && fail "$package depende de qt6-translations-l10n: $depends"

  # Errors and warnings fail; informational tags are allowed (see docs/packaging.md), but none about
  # hardening or sections: the programs are built as Debian builds them.
  local tags status=0
  tags=$(lintian --no-cfg --display-info --pedantic --fail-on error,warning "$deb" 2>&1) || status=$?
  echo "lintian $package:"; echo "${tags:-  (nada)}"
  [ "$status" -eq 0 ] || fail "lintian: $package"
  if [ "$hardened" = ON ] && grep -E 'hardening-|unneeded-section' <<<"$tags"; then
    fail "lintian: $package sin las protecciones de Debian"
  fi
  local root=$tmp/root-$package
  dpkg -x "$deb" "$root"
  local files=(usr/lib/$package/$cli usr/lib/$package/$level_table usr/bin/$cli
               usr/share/doc/$package/copyright usr/share/doc/$package/changelog.gz
               usr/share/man/man1/$cli.1.gz usr/share/man/man1/$window.1.gz)
  if [ -x "$build/shell/$window" ]; then  # the window is not built without Qt
    files+=(usr/lib/$package/$window usr/bin/$window usr/share/applications/$package.desktop
            usr/share/icons/hicolor/scalable/apps/$package.svg)
    grep -qx "Exec=$window" "$root/usr/share/applications/$package.desktop" || fail "$package.desktop: Exec"
  fi
  for f in "${files[@]}"; do
    [ -e "$root/$f" ] || fail "$package no instala $f"
  done
  [ -L "$root/usr/bin/$cli" ] || fail "usr/bin/$cli no es un enlace"
  for program in "$root"/usr/lib/$package/*; do
    [ -x "$program" ] || continue
    file "$program" | grep -q ', stripped' || fail "$program sin despojar de símbolos"
  done
  # The manual pages are whole: every section a person looks for is there.
  for section in NOMBRE SINOPSIS ARCHIVOS ENTORNO; do
    zcat "$root/usr/share/man/man1/$cli.1.gz" | grep -q "^\.SH $section" || fail "$cli.1 sin $section"
  done
  zcat "$root/usr/share/man/man1/$cli.1.gz" | grep -q "^\.SH ESTADO DE SALIDA" || fail "$cli.1 sin códigos de salida"
  # Spanish words are not cut at English hyphenation points ("DOCU-MENTO", "tra-bajo").
  local page cut
  for manual in $cli $window; do
    page=$(zcat "$root/usr/share/man/man1/$manual.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=60 man -l - 2>/dev/null | col -b)
    cut=$(LC_ALL=C.UTF-8 grep -E '[[:alpha:]](-|‐)$' <<<"$page" || true)
    [ -z "$cut" ] || fail "$manual.1 parte palabras: $cut"
  done

  local help
  help=$("$root/usr/bin/$cli" --help) || fail "$cli --help"
  grep -q "exportar DOCUMENTO.xml" <<<"$help" || fail "$cli --help: $help"
  # The package's version, whatever the profile's label says.
  local version
  version=$("$root/usr/bin/$cli" --version) || fail "$cli --version"
  grep -q "^$cli $(dpkg-deb --field "$deb" Version) (" <<<"$version" || fail "$cli --version: $version"

  # Through the link in usr/bin: the level table must be found beside the real executable.
  local wine=$tmp/wine-$package
  mkdir -p "$wine/drive_c/HTEMP" "$tmp/doc-$package"
  cp "$sample" "$tmp/doc-$package/centro.xml"
  local out status=0
  # 3: finished, with the sample's two subjects of a course without groups listed as lost.
  out=$(cd /; WINEPREFIX=$wine "$root/usr/bin/$cli" exportar "$tmp/doc-$package/centro.xml" --plantilla 4711 2>/dev/null) \
    || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "$cli exportar: $out"
  grep -q "Proceso finalizado" <<<"$out" || fail "$cli exportar no termina: $out"
  for t in PROFT ASIGT GRUPOST DIASHORAST PERIODOS; do
    ls "$wine/drive_c/HTEMP" | grep -i "^$t.dbf$" >/dev/null || fail "$cli exportar no deja $t"
  done

  # Without the level table beside the executable the run is refused with the profile's message.
  rm "$root/usr/lib/$package/$level_table"
  if out=$(WINEPREFIX=$wine "$root/usr/bin/$cli" exportar "$tmp/doc-$package/centro.xml" --plantilla 4711 2>&1); then
    fail "$cli exportar sin tabla de niveles"
  fi
  grep -q "^$cli: .*$level_table No encontrado" <<<"$out" || fail "$cli sin tabla de niveles: $out"
}

check_package tessaro tessaro-cli tessaro NIVELEX.DBF
check_package tessane tessane-cli tessane NIVELCAN.DBF
echo "paquetes correctos"
