#!/usr/bin/env bash
# The library's main job on the embedded database: builds, creates a demo host
# database, writes a Bradesco and a CNAB 240 remittance, imports a Bradesco
# return and processes it. With a server name as its argument
# (postgresql://user@host:port/database) it does the same on that PostgreSQL
# database, whose stand-in it replaces.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCOBRANCA_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

out="$PWD/demo-out"
mkdir -p "$out"
cobranca="$PWD/build/release/cobranca"
export COBRANCA_BANCO_DADOS="${1:-sqlite:$out/host.db}"
export COBRANCA_EMPRESA=1
# The demo keeps its settings (the stand-in's generated role password) beside its files.
export COBRANCA_CONFIG="$out/cobranca.conf"

step() { printf '\n== %s\n' "$*"; }

step "Host database stand-in with demo data: ${1:-$out/host.db}"
"$cobranca" host criar --demo --substituir

step "Banks and accounts of company 1"
"$cobranca" sql "SELECT B.CODIGO_BANCO, B.NOME, C.NUMERO_CONTA, C.TIPO_REMESSA FROM ZELTA_FIN.BANCO B, ZELTA_FIN.AGENCIA A, ZELTA_FIN.CONTA_CORRENTE C WHERE A.CODIGO_BANCO = B.CODIGO_BANCO AND C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.CODIGO_EMPRESA = 1 AND C.ATIVA = 'S' ORDER BY B.CODIGO_BANCO"

step "Bradesco remittance (CNAB 400): $out/remessa_bradesco.rem"
"$cobranca" remessa bradesco --linhas scripts/demo-data/remessa_bradesco.json --saida "$out/remessa_bradesco.rem"
head -c 1220 "$out/remessa_bradesco.rem" | tr -d '\r'; echo "..."

step "CNAB 240 remittance: $out/remessa_cnab240.rem"
"$cobranca" remessa cnab240 --layout-arquivo 0 --linhas scripts/demo-data/remessa_cnab240.json --saida "$out/remessa_cnab240.rem"
wc -l "$out/remessa_cnab240.rem"

# The bank's return files are named CBddmmss.RET; the account checks the name.
step "Importing the Bradesco return scripts/demo-data/retorno_bradesco.ret as $out/CB151226.RET"
cp scripts/demo-data/retorno_bradesco.ret "$out/CB151226.RET"
"$cobranca" retorno importar --arquivo "$out/CB151226.RET" --banco 237 --sim | tee "$out/importacao.txt"
retorno=$(sed -n 's/^Retorno \([0-9][0-9]*\):.*/\1/p' "$out/importacao.txt" | head -n 1)

# The last line settles a title the host does not know: a user ignores such a
# line on the screen before processing; here the same mark is set directly.
step "Ignoring the line whose title was not found"
"$cobranca" sql "UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET EXCLUIDO = 1 WHERE SEQUENCIAL_RETORNO = :RETORNO AND NVL(SEQUENCIAL_TITULO_RECEBER, 0) = 0" --param "RETORNO=$retorno"

step "Processing return $retorno"
"$cobranca" retorno processar --retorno "$retorno" --sim

step "Titles the return settled"
"$cobranca" sql "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.VALOR, T.DATA_BAIXA, R.VALOR_PAGO FROM ZELTA_FIN.TITULO_RECEBER T, ZELTA_FIN.ARQUIVO_RETORNO R WHERE R.SEQUENCIAL_RETORNO = :RETORNO AND R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND T.DATA_BAIXA IS NOT NULL ORDER BY 1" --param "RETORNO=$retorno"

printf '\nFiles are in %s\n' "$out"
