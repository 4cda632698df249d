#!/usr/bin/env python3
# Golden files of the Kobold, ZFAC and Trend Bank layouts (kobold, zfac,
# trend_bank), derived straight from the layout tables, not from the library's
# code. Run it (python3 deriva_kobold_zfac_trend.py) to rewrite
# tests/data/remessa/{kobold,zfac,trend_bank}/ and the Kobold cases that need
# the host database, tests/data/remessa/kobold/banco/ (run by
# tests/remessa/kobold_zfac_trend_test.cpp on a fresh stand-in database).
import copy, json, os

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "CODIGO_EMPRESA_BANCO": "123456789", "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226", "TOTAL_LINHAS": "000005",
    "PREFIXO_AGENCIA": "3456", "CONTA_CORRENTE": "789", "CODIGO_CARTEIRA": "09",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato nº 77", "NOSSO_NUMERO": "0",
        "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf-1001/1-parc", "DATA_VENCIMENTO": "100127",
        "VALOR_ABERTO": "00000001234567", "VALOR": "0000000012345", "ESPECIE_BOLETO": "DM",
        "DATA_EMISSAO": "151226", "DATA_DESCONTO": "050127", "NOTA_FISCAL": "45210", "VALOR_DESCONTO": "150",
        "VALOR_ABATIMENTO": "75", "FONE_CLIENTE": "11987654321", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "SEQUENCIAL_LINHA": "000002",
    })
    r.update(kw)
    return r

# Names and numbers longer than their fields, accents; a title without number
# ("."), an empty species, a short phone and empty optional columns; a title
# with a number of its own (Trend Bank; ZFAC never writes it).
TRES = [
    linha(),
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO=".", CODIGO_INSTRUCAO_COBRANCA="02", NUMERO_TITULO="NF1002",
          VALOR_ABERTO="100000", VALOR="100000", ESPECIE_BOLETO="", DATA_DESCONTO="000000", NOTA_FISCAL="",
          VALOR_DESCONTO="0", VALOR_ABATIMENTO=None, FONE_CLIENTE="33334444", CPF_CNPJ_CLIENTE="12345678909",
          RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None,
          CEP_CLIENTE="80000000", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", SEQUENCIAL_LINHA="000003"),
    linha(SEU_NUMERO="  t-3  ", NOSSO_NUMERO=" abc0012345678 ", NUMERO_TITULO=" nf1003", VALOR_ABERTO="999",
          VALOR="999", ESPECIE_BOLETO="NP", FONE_CLIENTE="(21) 2222-3333", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente",
          BAIRRO_CLIENTE="Icaraí", CIDADE_CLIENTE="Niterói", UF_CLIENTE="rj", CEP_CLIENTE="24220030",
          SEQUENCIAL_LINHA="000004"),
]
# Kobold goes to the database for any number but "." and "0": without one,
# its third title has no number yet either.
TRES_KOBOLD = copy.deepcopy(TRES)
TRES_KOBOLD[2]["NOSSO_NUMERO"] = "0"


# ---------------------------------------------------------------- the host database's check digit
def digito_kobold(numero):
    """NUMERO_TITULO_KOBOLD of the stand-in host database: the modulus-11 digit
    (weights 2 to 7 from the right; remainder 0 gives 0, remainder 1 gives P)
    of the digits of its argument; no digits, no value."""
    d = [int(c) for c in numero if c.isdigit()]
    if not d: return ''
    s, w = 0, 2
    for x in reversed(d):
        s += x * w
        w = 2 if w == 7 else w + 1
    r = s % 11
    return '0' if r == 0 else 'P' if r == 1 else str(11 - r)

def numero_banco(r):
    nn = txt(r.get("NOSSO_NUMERO"))
    if nn in (".", "0"): return nn
    arg = txt(r.get("PREFIXO_AGENCIA")) + CZ(txt(r.get("CONTA_CORRENTE")), 5) + txt(r.get("CODIGO_CARTEIRA")) + nn
    return nn + digito_kobold(arg)


# ---------------------------------------------------------------- records
def g(r, c):
    return txt(r.get(c)) if r else ''

def header(r, m):
    s = "0" + "1" + "REMESSA" + "01"
    s += FC("COBRANCA", 'A', 9) if m == "trend_bank" else CE("COBRANCA", 9)
    s += " " * 12
    s += FC(g(r, "CODIGO_EMPRESA_BANCO"), 'N', 8) if m == "trend_bank" else CZ(g(r, "CODIGO_EMPRESA_BANCO")[:8], 8)
    s += " " * 7
    nome = g(r, "NOME_EMPRESA")
    if m == "kobold": s += CE(nome[:30], 30)
    elif m == "zfac": s += fold(CE(up(nome[:30]), 30))
    else: s += FC(fold(up(nome)), 'A', 30)
    s += " " * 18
    s += FC(g(r, "DATA_REMESSA"), 'N', 6) if m == "trend_bank" else CZ(g(r, "DATA_REMESSA"), 6)
    s += " " * 293 + "000001"
    assert len(s) == 400, len(s)
    return s

def detail(r, m, seq):
    G = lambda c: g(r, c)
    k, z, t = m == "kobold", m == "zfac", m == "trend_bank"
    s = "1"
    if t:
        s += "0" * 21 + FC(G("CODIGO_EMPRESA_BANCO"), 'N', 8) + FC(up(G("SEU_NUMERO")), 'A', 32)
        nn = trim(up(G("NOSSO_NUMERO")))
        s += "00000000" + ("0" * 12 if nn in ("", ".", "0") else FC(nn, 'A', 12)) + " " * 26   # 63-108
        s += FC(G("CODIGO_INSTRUCAO_COBRANCA"), 'N', 2) + FC(up(G("NUMERO_TITULO")), 'A', 10)
        s += FC(G("DATA_VENCIMENTO"), 'N', 6) + FC(G("VALOR"), 'N', 13)
        s += " " * 9 + "DF" + FC(G("DATA_EMISSAO"), 'N', 6) + FC(G("VALOR_DESCONTO"), 'N', 13)
        s += FC(G("DATA_DESCONTO"), 'N', 6) + FC(G("FONE_CLIENTE"), 'A', 10)
        s += " " * 64 + FC(G("VALOR_ABATIMENTO"), 'N', 13) + "  " + FC(G("CPF_CNPJ_CLIENTE"), 'N', 14)
        s += fold(FC(up(G("RAZAO_SOCIAL_CLIENTE")[:40]), 'A', 40))
        s += fold(FC(up(G("ENDERECO_CLIENTE")[:37]), 'A', 37))
        s += fold(FC(up(G("BAIRRO_CLIENTE")[:15]), 'A', 15))
        s += FC(G("CEP_CLIENTE"), 'N', 8)
        s += fold(FC(up(G("CIDADE_CLIENTE")[:15]), 'A', 15))
        s += fold(FC(up(G("UF_CLIENTE")[:2]), 'A', 2))
        s += FC(str(seq), 'N', 5)
        assert len(s) == 400, len(s)
        return s
    s += " " * 21 + CZ(G("CODIGO_EMPRESA_BANCO")[:8], 8)
    if k: s += CE(G("SEU_NUMERO"), 32)[:32] + CZ(numero_banco(r)[:10], 10) + "0000" + " " * 32
    else: s += CE(up(G("SEU_NUMERO")[:32]), 32) + "0000000000" + " " * 36
    s += CZ(G("CODIGO_INSTRUCAO_COBRANCA"), 2)
    s += CE(G("NUMERO_TITULO"), 10)[:10] if k else CE(up(G("NUMERO_TITULO")[:10]), 10)
    s += CZ(G("DATA_VENCIMENTO"), 6)
    s += FC(G("VALOR_ABERTO"), 'N', 13) if k else CZ(G("VALOR"), 13)[:13]
    s += " " * 9
    s += CZ(G("ESPECIE_BOLETO")[:1], 1) if k else "D"
    s += "F" + CZ(G("DATA_EMISSAO"), 6)
    s += "0" * 13 if k else CZ(G("VALOR_DESCONTO"), 13)
    s += CZ(G("DATA_DESCONTO"), 6)
    if k: s += CZ(G("NOTA_FISCAL"), 10)
    else:
        fone = G("FONE_CLIENTE")[-10:]
        s += CE(fone, 10)  # a shorter phone completed with spaces: the record keeps its width
    s += " " * 64
    s += "0" * 13 if k else CZ(G("VALOR_ABATIMENTO"), 13)
    s += "  " + CZ(G("CPF_CNPJ_CLIENTE"), 14)
    s += fold(CE(up(G("RAZAO_SOCIAL_CLIENTE")[:40]), 40))
    s += fold(CE(up(G("ENDERECO_CLIENTE")[:37]), 37))
    s += fold(CE(up(G("BAIRRO_CLIENTE")[:15]), 15))
    s += CZ(G("CEP_CLIENTE"), 8)
    s += fold(CE(up(G("CIDADE_CLIENTE")[:15]), 15))
    s += fold(CE(up(G("UF_CLIENTE")[:2]), 2))
    s += CZ(G("SEQUENCIAL_LINHA")[1:6], 5)
    assert len(s) == 400, len(s)
    return s

def trailer(r, m):
    tl = g(r, "TOTAL_LINHAS")
    return "9" + " " * 393 + (FC(tl, 'N', 6) if m == "trend_bank" else CZ(tl, 6))


# ---------------------------------------------------------------- files
FRASE = {"kobold": "a Factoring Kobold", "zfac": "a Factoring ZFAC", "trend_bank": "o Banco TrendBank"}

def gera(m, rows, indice, ate=None):
    """The file, and the messages. `ate`: the detail that fails (the database
    cannot be reached); the records before it stay in the file."""
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE[m] + '.']
        return [], ['Layout não disponível para ' + FRASE[m] + '.']
    first = rows[0] if rows else None
    lines = [header(first, m)]
    for n, r in enumerate(rows):
        if ate is not None and n == ate: return lines, None
        lines.append(detail(r, m, n + 2))
    lines.append(trailer(first, m))
    return lines, []

def caso(m, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(m, rows, indice)
    write_case(m, nome, rows, lines, msgs, indice)

caso("kobold", "tres_linhas", TRES_KOBOLD)
caso("kobold", "vazio", [])
for i in (0, 2, 3):
    caso("kobold", "indice_%d" % i, TRES_KOBOLD, i)

caso("zfac", "tres_linhas", TRES)
caso("zfac", "indice_0", TRES, 0)

caso("trend_bank", "tres_linhas", TRES)
caso("trend_bank", "indice_0", TRES, 0)


# ---------------------------------------------------------------- Kobold with the host database
# <case>.caso.json: {"conectado": false} runs the case without a database and
# expects one error box.
def caso_banco(nome, rows, conectado=True):
    rows = copy.deepcopy(rows)
    if conectado:
        lines, _ = gera("kobold", rows, 1)
    else:
        lines = None  # the generation stops at the first query: no file is presented
    write_case("kobold/banco", nome, rows, lines, [], 1)
    p = os.path.join(OUT, "kobold", "banco", nome + ".caso.json")
    if not conectado:
        with open(p, "w", encoding="utf-8") as f:
            json.dump({"conectado": False, "arquivo": False}, f, indent=1)
            f.write("\n")

# A number and its digit; a title without number (no query); a number that
# with its digit passes ten characters (the first ten kept); a digit "P".
BANCO = [
    linha(NOSSO_NUMERO="1234567"),
    linha(NOSSO_NUMERO="0", SEU_NUMERO="T-2", SEQUENCIAL_LINHA="000003"),
    linha(NOSSO_NUMERO="987654321012", SEU_NUMERO="T-3", SEQUENCIAL_LINHA="000004"),
    linha(NOSSO_NUMERO="13", SEU_NUMERO="T-4", PREFIXO_AGENCIA="0001", CONTA_CORRENTE="1",
          CODIGO_CARTEIRA="09", SEQUENCIAL_LINHA="000005"),
]
assert digito_kobold("0001" + "00001" + "09" + "13") == 'P'
caso_banco("digito", [dict(r, TOTAL_LINHAS="000006") for r in BANCO])
# The database cannot be reached: the error reaches the host and no file is
# presented.
caso_banco("sem_conexao", BANCO[1:3], conectado=False)
