#!/usr/bin/env bash
# Installs the Python package as a user would, `pip install
# --no-build-isolation .` into a venv made with --system-site-packages (so
# that Debian's numpy and setuptools serve), and uses it from elsewhere: the
# version, a page drawn with its seals, a verification and python -m varnel.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --no-build-isolation --no-deps --no-index -q . >"$work/pip.log" 2>&1 ||
  { tail -n 30 "$work/pip.log" >&2; echo "pip: the package does not install" >&2; exit 1; }
cd "$work"
"$work/venv/bin/python" - "$root" <<'PY'
import pathlib, sys
import varnel
root = pathlib.Path(sys.argv[1])
assert varnel.__file__.startswith(sys.prefix), varnel.__file__
assert varnel.__version__ and varnel.__version__[0].isdigit(), varnel.__version__
doc = varnel.open(root / "tests" / "fixtures" / "sign" / "signed-2020.ofd")
png = doc[0].render_png(dpi=30, verify=True)
assert png.startswith(b"\x89PNG"), png[:8]
assert [r.state for r in doc.verify()] == ["valid"]
PY
version=$("$work/venv/bin/python" -m varnel --version)
[ "$version" = "varnel $("$work/venv/bin/python" -c 'import varnel; print(varnel.__version__)')" ] ||
  { echo "pip: python -m varnel --version says '$version'" >&2; exit 1; }
echo "pip: ok"
