#!/usr/bin/env bash
# Renders the return screens to PNG files on Qt's offscreen platform (no
# display needed), over a demonstration database with a few returns:
#   scripts/telas-png.sh [folder]     (default: docs/telas)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
out="${1:-docs/telas}"
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCOBRANCA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target cobranca_cli cobranca cobranca_telas_png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cobranca="$PWD/$build/cobranca"
export COBRANCA_BANCO_DADOS="sqlite:$work/host.db" COBRANCA_EMPRESA=1 COBRANCA_CONFIG="$work/cobranca.conf"
"$cobranca" host criar --demo --substituir >/dev/null

# One imported and processed return, one imported and left pending, one
# ignored and an empty one, as a user's register has them.
cp scripts/demo-data/retorno_bradesco.ret "$work/CB151226.RET"
"$cobranca" retorno importar --arquivo "$work/CB151226.RET" --banco 237 --sim >/dev/null
# The line of a title the host does not know is ignored, as a user does on the screen.
"$cobranca" sql "UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET EXCLUIDO = 1 WHERE SEQUENCIAL_RETORNO = 1 AND NVL(SEQUENCIAL_TITULO_RECEBER, 0) = 0" >/dev/null
"$cobranca" retorno processar --retorno 1 --sim >/dev/null || true
cp scripts/demo-data/retorno_bradesco.ret "$work/CB161226.RET"
"$cobranca" retorno importar --arquivo "$work/CB161226.RET" --banco 237 --sim >/dev/null || true
"$cobranca" sql "INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, DATA, NOME_ARQUIVO, SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO) VALUES (ZELTA_FIN.SQ_RETORNO.NEXTVAL, 237, 1, SYSDATE - 3, 'CB121226.RET', 1, 1)" >/dev/null
"$cobranca" sql "INSERT INTO ZELTA_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, DATA, NOME_ARQUIVO, SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO) VALUES (ZELTA_FIN.SQ_RETORNO.NEXTVAL, 237, 1, SYSDATE - 1, '.', 1, 0)" >/dev/null

QT_QPA_PLATFORM=offscreen "$PWD/$build/cobranca_telas_png" "$COBRANCA_BANCO_DADOS" "$out"
