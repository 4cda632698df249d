#!/usr/bin/env python3
# Independent derivation of the golden remittance files, written straight from
# the banks' layout tables, not from the library's code: the golden test then
# checks two separate readings of the same tables against each other. It was
# run once to create tests/data/remessa/<layout>/<case>.json, .rem and
# .caso.json; run it again (python3 deriva_esperados.py) only to add cases.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "CODIGO_EMPRESA_BANCO": "4567890",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Ltda",
    "DATA_REMESSA": "151226",
    "NUMERO_REMESSA": "123",
    "CARTEIRA_IMPRESSAO": "9",
    "PREFIXO_AGENCIA": "1234",
    "DIGITO_AGENCIA": "x",
    "CONTA_CORRENTE": "56789",
    "DIGITO_CONTA_CORRENTE": "0",
    "IDENTIFICACAO_EMPRESA_COBRANCA": "0009012340056789",
    "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    base = {
        "SEU_NUMERO": "ação 1", "PORCENTAGEM_MULTA_CHAR": "0200", "NOSSO_NUMERO": "0",
        "NOSSO_NUMERO_BRADESCO": "12345678901", "IMPRIME_BOLETO": "1",
        "CODIGO_INSTRUCAO_COBRANCA": "01", "NUMERO_TITULO": "nf1001/1", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "ESPECIE_BOLETO": "DM", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226",
        "INSTRUCAO_1": "06", "INSTRUCAO_2": "00", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "000000",
        "VALOR_DESCONTO": "0", "VALOR_ABATIMENTO": "0", "POSSUE_APENAS_INST_ABATIMENTO": "1",
        "TIPO_COBRANCA": "1", "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "12345678000195",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5", "CIDADE_CLIENTE": "São Bernardo do Campo",
        "UF_CLIENTE": "sp", "CEP_CLIENTE": "09750000", "IMPRIME_SACADOR_AVALISTA": "1",
        "SACADOR_AVALISTA": "Fundo Ômega Crédito", "SACADOR_AVALISTA_PREENCHIDO": "Fundo Ômega Crédito",
        "CPF_CNPJ_AVALISTA": "98765432000110", "SEQUENCIAL_LINHA": "000002", "LAYOUT_REMESSA": "1",
        "CHAVE_ACESSO_NFE": "", "NOTA_SAIDA": None, "FONE_CLIENTE": "(11) 3333-4444",
        "NOTA_FISCAL": "000001001", "VALOR_MULTA": "2,5", "PORCENTAGEM_MULTA": "0,29",
    }
    r.update(base)
    r.update(kw)
    return r

TRES = [
    linha(),
    linha(SEU_NUMERO="T-2", PORCENTAGEM_MULTA_CHAR="0000", NOSSO_NUMERO="12345678901", IMPRIME_BOLETO="0",
          NUMERO_TITULO="NF1002/1", VALOR="0000000100000", ESPECIE_BOLETO="NP", ACEITE_COBRANCA="N",
          DATA_DESCONTO="050127", VALOR_DESCONTO="150", VALOR_ABATIMENTO="25",
          POSSUE_APENAS_INST_ABATIMENTO="0", TIPO_COBRANCA="2", TIPO_INSCRICAO_CLIENTE="01",
          CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", CEP_CLIENTE="80000000",
          IMPRIME_SACADOR_AVALISTA="0", SEQUENCIAL_LINHA="000003", NOSSO_NUMERO_BRADESCO="0",
          NOTA_SAIDA="000123456789", FONE_CLIENTE="41 99999-0000", NOTA_FISCAL="12345678901234",
          VALOR_MULTA="0", PORCENTAGEM_MULTA="0", SACADOR_AVALISTA="", SACADOR_AVALISTA_PREENCHIDO="Indústria Cedro"),
    linha(SEU_NUMERO="T-3", NOSSO_NUMERO=".", ESPECIE_BOLETO="DS", ACEITE_COBRANCA="", NUMERO_TITULO="NF1003",
          VALOR="0000000000999", SEQUENCIAL_LINHA="000004", NOSSO_NUMERO_BRADESCO=" ", VALOR_DESCONTO="10",
          VALOR_ABATIMENTO="5", DATA_DESCONTO="010127", POSSUE_APENAS_INST_ABATIMENTO="0", TIPO_COBRANCA="1",
          RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", NOTA_SAIDA="77", PORCENTAGEM_MULTA="2", VALOR_MULTA="1",
          PORCENTAGEM_MULTA_CHAR="0200", CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ"),
]

CHAVE = "35261212345678000195550010000012341000012345"
L444 = [
    linha(LAYOUT_REMESSA="2", CHAVE_ACESSO_NFE=CHAVE, NOTA_SAIDA="1234", TOTAL_LINHAS="000004"),
    linha(LAYOUT_REMESSA="2", CHAVE_ACESSO_NFE="", SEQUENCIAL_LINHA="000003", NOTA_SAIDA="1235",
          NOSSO_NUMERO="98765", TOTAL_LINHAS="000004"),
]
for r in TRES: r["TOTAL_LINHAS"] = "000005"

REG7 = {"98765432000110": {"endereco": CE("Rua da Consolação, 100 - Centro", 45), "cep": "01301000",
                           "cidade": CE("São Paulo", 20), "uf": "SP"}}

# ---------------------------------------------------------------- Bradesco family
def header(r, membro):
    g = lambda c: txt(r.get(c)) if r else ''
    emp = FC(g("CODIGO_EMPRESA_BANCO"), 'N', 20)
    if membro == "qi_quata": emp = FC(g("IDENTIFICACAO_EMPRESA_COBRANCA"), 'A', 20)
    if membro == "bocombbm": emp = CZ(g("IDENTIFICACAO_EMPRESA_COBRANCA")[:20], 20)
    banco = {"athena": "000ATHENABANCO", "qi_quata": "329QI SCD", "uy3": "457UY3",
             "bocombbm": "033SANTANDER"}.get(membro, "237BRADESCO")
    s = ("0" + "1" + "REMESSA" + "01" + FC("COBRANCA", 'A', 15) + emp +
         FC(fold(up(g("NOME_EMPRESA"))), 'A', 30) + FC(banco, 'A', 18) + FC(g("DATA_REMESSA"), 'N', 6) +
         " " * 8 + "MX" + FC(g("NUMERO_REMESSA"), 'N', 7) + " " * 277 + "000001")
    assert len(s) == 400, len(s)
    return s

def nn_field(v, kind='A'):
    t = trim(up(txt(v)))
    if t in ('', '.', '0'): return '0' * 12
    return FC(t, kind, 12)

SACADOR_MEMBROS = {"athena", "bradesco_sacador", "bradesco_sacador_registro7", "qi_quata", "uy3", "bocombbm"}
ADDR40 = {"athena", "bradesco_sacador", "bradesco_sacador_registro7", "qi_quata", "bocombbm",
          "bradesco_factoring", "sulinvest", "vale_cred", "sifra_opiniao"}

def detail(r, membro, ident, seq):
    g = lambda c: txt(r[c])
    n = lambda c: num(r[c])
    p = {}
    p[1] = "1" + "00000" + "0" + "00000" + "0000000" + "0"
    p[21] = FC(ident, 'N', 17)
    if membro == "athena": p[21] = "0" * 17
    p[38] = FC(up(g("SEU_NUMERO")), 'A', 25)
    p[63] = "000"
    if membro == "bocombbm": p[63] = "033"
    if membro == "vale_cred": p[63] = "237"
    if membro == "bocombbm":
        if n("VALOR_MULTA") <= 0: p[66] = "00000"
        else: p[66] = "2" + CZ(whole(n("PORCENTAGEM_MULTA") * 100), 4)
    else:
        if n("PORCENTAGEM_MULTA_CHAR") <= 0: p[66] = "00000"
        else: p[66] = "2" + FC(g("PORCENTAGEM_MULTA_CHAR"), 'N', 4)
    nncol = "NOSSO_NUMERO_BRADESCO" if membro in ("athena", "sifra_bradesco") else "NOSSO_NUMERO"
    p[71] = nn_field(r[nncol], 'N' if membro == "bocombbm" else 'A')
    p[83] = "0" * 10
    p[93] = "2" if n("IMPRIME_BOLETO") == 1 else "1"
    p[94] = "N"
    p[95] = " " * 10 + " " + "2" + "  "
    if membro == "sifra_bradesco": p[95] = CE(txt(r["NOTA_SAIDA"])[:10], 10) + " " + "2" + "  "
    if membro == "bocombbm": p[95] = " " * 12 + "01"
    p[109] = FC(g("CODIGO_INSTRUCAO_COBRANCA"), 'N', 2)
    p[111] = FC(up(g("NUMERO_TITULO")), 'A', 10)
    p[121] = FC(g("DATA_VENCIMENTO"), 'N', 6)
    soma = n("POSSUE_APENAS_INST_ABATIMENTO") == 0 and n("TIPO_COBRANCA") == 2
    p[127] = FC(g("VALOR"), 'N', 13)
    if membro == "vale_cred" and soma:
        p[127] = FC(whole(n("VALOR") - n("VALOR_DESCONTO") - n("VALOR_ABATIMENTO")), 'N', 13)
    p[140] = "000" + "00000"
    e = g("ESPECIE_BOLETO")
    esp = {"DM": "01", "NP": "02"}
    if membro == "bocombbm": esp.update({"RC": "05", "DS": "12"})
    p[148] = esp.get(e, "99")
    p[150] = "A" if g("ACEITE_COBRANCA") == "S" else "N"
    if membro == "vale_cred": p[150] = "N"
    p[151] = FC(g("DATA_EMISSAO"), 'N', 6) + FC(g("INSTRUCAO_1"), 'N', 2) + FC(g("INSTRUCAO_2"), 'N', 2)
    p[161] = FC(g("VALOR_MORA_DIARIA"), 'N', 13)
    p[174] = FC(g("DATA_DESCONTO"), 'N', 6)
    if membro in ("bradesco_factoring", "sulinvest"):
        if soma: d, a = whole(n("VALOR_DESCONTO") + n("VALOR_ABATIMENTO")), "0"
        else: d, a = whole(n("VALOR_DESCONTO")), whole(n("VALOR_ABATIMENTO"))
        p[180] = FC(d, 'N', 13) + "0" * 13 + FC(a, 'N', 13)
    elif soma and membro != "vale_cred":
        p[180] = FC(whole(n("VALOR_DESCONTO") + n("VALOR_ABATIMENTO")), 'N', 13) + "0" * 13 + "0" * 13
    elif membro == "vale_cred" and soma:
        p[174] = "000000"
        p[180] = "0" * 39
    else:
        p[180] = FC(g("VALOR_DESCONTO"), 'N', 13) + "0" * 13 + FC(g("VALOR_ABATIMENTO"), 'N', 13)
    p[219] = FC(g("TIPO_INSCRICAO_CLIENTE"), 'N', 2) + FC(g("CPF_CNPJ_CLIENTE"), 'N', 14)
    p[235] = fold(FC(up(g("RAZAO_SOCIAL_CLIENTE")), 'A', 40))
    if membro in ADDR40:
        p[275] = fold(FC(up(g("ENDERECO_CLIENTE")), 'A', 40))
    elif membro == "sifra_bradesco":
        s = g("ENDERECO_CLIENTE")[:26] + " " + g("CIDADE_CLIENTE")[:10] + " " + g("UF_CLIENTE")[:2]
        p[275] = fold(FC(up(s), 'A', 40))
    else:
        p[275] = (fold(FC(up(g("ENDERECO_CLIENTE")), 'A', 25)) + fold(FC(up(g("CIDADE_CLIENTE")), 'A', 13)) +
                  fold(FC(up(g("UF_CLIENTE")), 'A', 2)))
    p[315] = " " * 12 + FC(g("CEP_CLIENTE"), 'N', 8)
    if membro in SACADOR_MEMBROS:
        p[335] = FC(g("CPF_CNPJ_AVALISTA"), 'N', 15) + "  " + fold(FC(up(g("SACADOR_AVALISTA_PREENCHIDO")), 'A', 43))
    elif membro == "sulinvest":
        p[335] = fold(FC(up(g("FONE_CLIENTE")), 'A', 60)) if n("IMPRIME_SACADOR_AVALISTA") == 1 else " " * 60
    else:
        p[335] = fold(FC(up(g("SACADOR_AVALISTA")), 'A', 60)) if n("IMPRIME_SACADOR_AVALISTA") == 1 else " " * 60
    p[395] = FC(g("SEQUENCIAL_LINHA"), 'N', 6) if seq is None else CZ(str(seq), 6)

    if membro == "sifra_opiniao":
        p[21] = "0" * 17
        p[38] = FC(trim(g("FONE_CLIENTE")), 'A', 25)
        p[63] = "000"; p[66] = "00000"
        p[93] = "0"; p[94] = " "
        p[95] = FC(g("NOTA_FISCAL")[:10], 'A', 10) + "    "
        p[148] = "01"; p[150] = "N"
        p[174] = FC(g("DATA_DESCONTO"), 'N', 6)
        p[180] = FC(whole(n("VALOR_DESCONTO") + n("VALOR_ABATIMENTO")), 'N', 13) + "0" * 26
        p[335] = (fold(CE(up(g("CIDADE_CLIENTE")[:15]), 15)) + fold(CE(up(g("UF_CLIENTE")[:2]), 2)) +
                  FC(up(g("SEU_NUMERO")), 'A', 25) + " " * 18)
    s = ''.join(p[k] for k in sorted(p))
    assert len(s) == 400, (membro, len(s), {k: len(v) for k, v in p.items()})
    return s

def trailer(total6):
    return "9" + " " * 393 + total6

MEMBROS = {
    # name: (indices, phrase idx0, phrase others, counted, reg4, reg7, 444)
    "bradesco": ([1, 2], "o Banco Bradesco", "o Banco Bradesco", False, False, False),
    "athena": ([1, 2], "o Banco Athena", "o Banco Athena", True, False, False),
    "sifra_bradesco": ([1, 2], "o Banco Bradesco", "o Banco Bradesco", True, True, False),
    "bradesco_sacador": ([1, 2], "o Banco Bradesco", "o Banco Bradesco", False, False, False),
    "bradesco_sacador_registro7": ([1, 2], "o Banco Bradesco", "o Banco Bradesco", True, False, True),
    "qi_quata": ([1, 2], "o Banco QI SCD", "o Banco QI SCD", True, False, True),
    "uy3": ([1, 2], "o Banco UY3", "o Banco UY3", True, False, True),
    "bocombbm": ([1, 2], "o Banco Bocom BBM", "o Banco Bocom BBM", True, False, True),
    "bradesco_factoring": ([1], "o Banco Bradesco", "o Banco Bradesco", False, False, False),
    "sulinvest": ([1], "o Banco Bradesco", "o Banco Bradesco", False, False, False),
    "vale_cred": ([1], "a factoring Vale Cred", "a Factoring Vale Cred", False, False, False),
    "sifra_opiniao": ([1], "o Banco Sifra - Opiniao", "o Banco Bradesco", False, False, False),
}

def gera_bradesco(membro, rows, reg7map, indice):
    idx, f0, f, contado, reg4, reg7 = MEMBROS[membro]
    if indice not in idx:
        msg = ('Layout "CNAB240" não disponível para ' + f0 + '.') if indice == 0 else ('Layout não disponível para ' + f + '.')
        return [], [msg]
    first = rows[0] if rows else None
    g = lambda c: txt(first.get(c)) if first else ''
    ident = FC(g("CARTEIRA_IMPRESSAO"), 'N', 4) + FC(g("PREFIXO_AGENCIA"), 'N', 5) + FC(g("CONTA_CORRENTE"), 'N', 7) + FC(g("DIGITO_CONTA_CORRENTE"), 'N', 1)
    ident16 = FC(g("CARTEIRA_IMPRESSAO"), 'N', 3) + FC(g("PREFIXO_AGENCIA"), 'N', 5) + FC(g("CONTA_CORRENTE"), 'N', 7) + FC(g("DIGITO_CONTA_CORRENTE"), 'N', 1)
    addr = ''
    if reg7:
        a = reg7map.get(g("CPF_CNPJ_AVALISTA"))
        if a: addr = a["endereco"] + a["cep"] + a["cidade"] + a["uf"]
    lines = [header(first, membro)]
    cnt = 1
    aceita444 = 2 in idx
    for r in rows:
        cnt += 1
        d = detail(r, membro, ident, cnt if (contado) else None)
        if aceita444 and num(r["LAYOUT_REMESSA"]) == 2:
            d += CZ(txt(r["CHAVE_ACESSO_NFE"]), 44)
        lines.append(d)
        if reg7 and trim(addr):
            cnt += 1
            assert len(addr) == 75
            s7 = "7" + addr + " " * 290 + ident16 + d[70:82] + CZ(str(cnt), 6)
            assert len(s7) == 400
            lines.append(s7)
        if reg4 and r["NOTA_SAIDA"] is not None and num(r["LAYOUT_REMESSA"]) != 2:
            cnt += 1
            s4 = "4" + CE(txt(r["CHAVE_ACESSO_NFE"]), 44) + "01" + "01" + " " * 345 + CZ(str(cnt), 6)
            assert len(s4) == 400
            lines.append(s4)
    cnt += 1
    lines.append(trailer(CZ(str(cnt), 6) if contado else FC(g("TOTAL_LINHAS"), 'N', 6)))
    return lines, []

# ---------------------------------------------------------------- CNAB 240
def linha240(**kw):
    r = {
        "CODIGO_BANCO_REMESSA": "237", "TIPO_INSCRICAO_EMPRESA": "02", "INSCRICAO_EMPRESA": "12345678000195",
        "IDENTIFICACAO_EMPRESA_COBRANCA": "0009012340056789", "PREFIXO_AGENCIA": "1234", "DIGITO_AGENCIA": "x",
        "CONTA_CORRENTE": "56789", "DIGITO_CONTA_CORRENTE": "0", "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
        "NOME_BANCO_REMESSA": "Banco Bradesco S.A.", "DATA_HORA_REMESSA_240": "15122026093000",
        "NUMERO_REMESSA": "123", "VERSAO_LEIAUTE_ARQUIVO": "84", "DENSIDADE_GRAVACAO": "1600",
        "VERSAO_LEIAUTE_LOTE": "42", "DATA_REMESSA_240": "15122026", "CODIGO_INSTRUCAO_COBRANCA": "01",
        "NOSSO_NUMERO": "12345678901abc", "TIPO_COBRANCA": "1", "CARTEIRA_IMPRESSAO": " 9", "IMPRIME_BOLETO": "1",
        "NUMERO_TITULO": "nf1001/1-parcela-01", "DATA_VENCIMENTO_240": "10012027", "VALOR": "12345",
        "ACEITE_COBRANCA": "sim", "DATA_EMISSAO_240": "15122026", "PORCENTAGEM_MORA_DIARIA": "0,033",
        "PORCENTAGEM_MORA_MES": "000000000000100", "VALOR_DESCONTO": "0", "DATA_DESCONTO_240": "00000000",
        "VALOR_ABATIMENTO": "0", "SEU_NUMERO": "ação 1", "DIAS_PROTESTO": "0", "MOEDA": "9",
        "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "12345678000195",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "TIPO_INSCRICAO_SAC_AVAL_240": "02", "CPF_CNPJ_AVALISTA": "98765432000110",
        "SACADOR_AVALISTA": "Fundo Ômega Crédito", "BANCO_CORRESPONDENTE": "0",
        "NOSSO_NUMERO_BCOCORRESPONDENTE": "", "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_2C": "000000000000200",
        "QTDE_COBRANCA_SIMPLES": "000006", "VALOR_COBRANCA_SIMPLES": "00000000000112345",
        "QTDE_COBRANCA_VINCULADA": "000000", "VALOR_COBRANCA_VINCULADA": "00000000000000000",
        "QTDE_COBRANCA_CAUCIONADA": "000000", "VALOR_COBRANCA_CAUCIONADA": "00000000000000000",
        "QTDE_COBRANCA_DESCONTADA": "000003", "VALOR_COBRANCA_DESCONTADA": "00000000000001000",
    }
    r.update(kw)
    return r

def gera_240(rows, indice):
    if indice not in (0, 1):
        return [], ["Layout não disponível para o Banco informado."]
    first = rows[0] if rows else {}
    g = lambda r, c: txt(r.get(c)) if r else ''
    def banco(r): return int(round(num(r.get("CODIGO_BANCO_REMESSA")))) if r else 0
    def bank3(r): return CZ(g(r, "CODIGO_BANCO_REMESSA")[:3], 3)
    def conta(r, last):
        if indice == 1: return CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20)
        return (CZ(g(r, "PREFIXO_AGENCIA")[:5], 5) + CE(up(g(r, "DIGITO_AGENCIA")[:1]), 1) +
                CZ(g(r, "CONTA_CORRENTE")[:12], 12) + CE(g(r, "DIGITO_CONTA_CORRENTE")[:1], 1) + last)
    def conv(r):
        return " " * 20 if banco(r) in (756, 341) else CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20)
    def second(s): return CZ(s[1:2], 1)
    r = first
    b = banco(r)
    fh = (bank3(r) + "0000" + "0" + " " * 9 + second(g(r, "TIPO_INSCRICAO_EMPRESA")) +
          CZ(g(r, "INSCRICAO_EMPRESA"), 14) + conv(r) + conta(r, "0") +
          fold(CE(up(g(r, "NOME_EMPRESA")[:30]), 30)) + fold(CE(up(g(r, "NOME_BANCO_REMESSA")[:30]), 30)) +
          " " * 10 + "1" + CZ(g(r, "DATA_HORA_REMESSA_240"), 14) + CZ(g(r, "NUMERO_REMESSA"), 6) +
          CZ(g(r, "VERSAO_LEIAUTE_ARQUIVO"), 3) + CZ(g(r, "DENSIDADE_GRAVACAO"), 5) +
          (" " * 54 + "000" + " " * 12 if b == 341 else " " * 69))
    bh = (bank3(r) + "0001" + "1" + "R" + "01" + ("00" if b == 341 else "  ") + CZ(g(r, "VERSAO_LEIAUTE_LOTE"), 3) +
          " " + second(g(r, "TIPO_INSCRICAO_EMPRESA")) + CZ(g(r, "INSCRICAO_EMPRESA"), 15) + conv(r) +
          conta(r, " ") + fold(CE(up(g(r, "NOME_EMPRESA")[:30]), 30)) + " " * 80 +
          CZ(g(r, "NUMERO_REMESSA"), 8) + CZ(g(r, "DATA_REMESSA_240"), 8) + "00000000" + " " * 33)
    lines = [fh, bh]
    seg = 0
    for r in rows:
        b = banco(r)
        def head(letter):
            return bank3(r) + "0001" + "3" + CZ(str(seg), 5) + letter + " " + CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)
        if b == 756:
            nn = (CZ(up(g(r, "NOSSO_NUMERO")[:10]), 10) + "01" + ("01" if num(r["TIPO_COBRANCA"]) != 1 else "03") +
                  "4" + " " * 5)
        elif b == 1 and indice == 0:
            nn = CE(up(g(r, "NOSSO_NUMERO")[:17]), 20)
        else:
            nn = CE(up(g(r, "NOSSO_NUMERO")[:20]), 20)   # our own block for the other banks
        imp = "2" if num(r["IMPRIME_BOLETO"]) != 0 else "1"
        prot = num(r["DIAS_PROTESTO"]) > 0
        seg += 1
        P = (head("P") + conta(r, " ") + nn + CZ(trim(g(r, "CARTEIRA_IMPRESSAO")[:1]), 1) + "0" + " " + imp + imp +
             CE(up(g(r, "NUMERO_TITULO")[:15]), 15) + CZ(g(r, "DATA_VENCIMENTO_240"), 8) + CZ(g(r, "VALOR"), 15) +
             "00000" + " " + "02" + ("A" if up(g(r, "ACEITE_COBRANCA")[:1]) == "S" else "N") +
             CZ(g(r, "DATA_EMISSAO_240"), 8) + ("2" if num(r["PORCENTAGEM_MORA_DIARIA"]) > 0 else "0") +
             CZ(g(r, "DATA_VENCIMENTO_240"), 8) + g(r, "PORCENTAGEM_MORA_MES") +
             ("1" if num(r["VALOR_DESCONTO"]) > 0 else "0") + CZ(g(r, "DATA_DESCONTO_240"), 8) +
             CZ(g(r, "VALOR_DESCONTO"), 15) + "0" * 15 + CZ(g(r, "VALOR_ABATIMENTO"), 15) +
             CE(up(g(r, "SEU_NUMERO")[:25]), 25) + ("2" if prot else "3") + (CZ(g(r, "DIAS_PROTESTO"), 2) if prot else "00") +
             "0" + "   " + CZ(g(r, "MOEDA"), 2) + "0" * 10 + " ")
        seg += 1
        if num(r["IMPRIME_SACADOR_AVALISTA"]) == 1:
            aval = CZ(g(r, "TIPO_INSCRICAO_SAC_AVAL_240")[1:2], 1) + CZ(g(r, "CPF_CNPJ_AVALISTA"), 15) + fold(FC(up(g(r, "SACADOR_AVALISTA")), 'A', 40))
        else:
            aval = " " * 56
        Q = (head("Q") + CZ(g(r, "TIPO_INSCRICAO_CLIENTE")[1:2], 1) + CZ(g(r, "CPF_CNPJ_CLIENTE"), 15) +
             fold(CE(up(g(r, "RAZAO_SOCIAL_CLIENTE")[:40]), 40)) + fold(CE(up(g(r, "ENDERECO_CLIENTE")[:40]), 40)) +
             fold(CE(up(g(r, "BAIRRO_CLIENTE")[:15]), 15)) + CZ(g(r, "CEP_CLIENTE"), 8) +
             fold(CE(up(g(r, "CIDADE_CLIENTE")[:15]), 15)) + fold(CE(up(g(r, "UF_CLIENTE")[:2]), 2)) + aval +
             CZ(g(r, "BANCO_CORRESPONDENTE"), 3) + CZ(up(g(r, "NOSSO_NUMERO_BCOCORRESPONDENTE")[:20]), 20) + " " * 8)
        seg += 1
        R = (head("R") + "0" + "0" * 8 + "0" * 15 + "0" + "0" * 8 + "0" * 15 +
             ("2" if num(r["PORCENTAGEM_MULTA"]) > 0 else "0") + CZ(g(r, "DATA_VENCIMENTO_240"), 8) +
             g(r, "PORCENTAGEM_MULTA_2C") + " " * 10 + " " * 100 + "0" * 8 + "000" + "00000" + " " + "0" * 12 +
             "  " + "0" + " " * 9)
        lines += [P, Q, R]
    r = first
    b = banco(r)
    if b == 1:
        tot = " " * 217
    else:
        tot = g(r, "QTDE_COBRANCA_SIMPLES") + g(r, "VALOR_COBRANCA_SIMPLES") + g(r, "QTDE_COBRANCA_VINCULADA") + g(r, "VALOR_COBRANCA_VINCULADA")
        if b == 341: tot += "0" * 46
        else:
            tot += g(r, "QTDE_COBRANCA_CAUCIONADA") + g(r, "VALOR_COBRANCA_CAUCIONADA") + g(r, "QTDE_COBRANCA_DESCONTADA") + g(r, "VALOR_COBRANCA_DESCONTADA")
        tot += " " * 8 + " " * 117
    bt = bank3(r) + "0001" + "5" + " " * 9 + CZ(str(3 * len(rows) + 2), 6) + tot
    ft = bank3(r) + "9999" + "9" + " " * 9 + "000001" + CZ(str(3 * len(rows) + 4), 6) + "000000" + " " * 205
    lines += [bt, ft]
    for l in lines: assert len(l) == 240, (len(l), l)
    return lines, []

for membro, (idx, f0, f, contado, reg4, reg7) in MEMBROS.items():
    r7 = REG7 if reg7 else None
    rows = copy.deepcopy(TRES)
    lines, msgs = gera_bradesco(membro, rows, REG7 if reg7 else {}, 1)
    write_case(membro, "tres_linhas", entrada(rows, r7), lines, msgs, 1)
    if 2 in idx:
        rows = copy.deepcopy(L444)
        lines, msgs = gera_bradesco(membro, rows, REG7 if reg7 else {}, 2)
        write_case(membro, "linhas_444", entrada(rows, r7), lines, msgs, 2)
    else:
        lines, msgs = gera_bradesco(membro, TRES, {}, 2)
        write_case(membro, "indice_2", TRES, lines, msgs, 2)
    lines, msgs = gera_bradesco(membro, TRES, {}, 3)
    write_case(membro, "indice_3", TRES, lines, msgs, 3)
    lines, msgs = gera_bradesco(membro, TRES, {}, 0)
    write_case(membro, "indice_0", TRES, lines, msgs, 0)

# Lead extras: empty dataset; type 7 member whose guarantor has no address.
lines, msgs = gera_bradesco("bradesco", [], {}, 1)
write_case("bradesco", "vazio", [], lines, msgs, 1)
rows = copy.deepcopy(TRES[:2])
lines, msgs = gera_bradesco("bradesco_sacador_registro7", rows, {}, 1)
write_case("bradesco_sacador_registro7", "sem_endereco_avalista", entrada(rows, {}), lines, msgs, 1)

# CNAB 240
um = [linha240()]
lines, msgs = gera_240(um, 1)
write_case("cnab240", "uma_linha", um, lines, msgs, 1)
sicoob = [linha240(CODIGO_BANCO_REMESSA="756", NOME_BANCO_REMESSA="Sicoob", DIAS_PROTESTO="5", VALOR_DESCONTO="150",
                   DATA_DESCONTO_240="05012027", TIPO_COBRANCA="1", IMPRIME_BOLETO="0", ACEITE_COBRANCA="N"),
          linha240(CODIGO_BANCO_REMESSA="756", NOME_BANCO_REMESSA="Sicoob", TIPO_COBRANCA="2",
                   NOSSO_NUMERO="987654321012345", IMPRIME_SACADOR_AVALISTA="0", PORCENTAGEM_MORA_DIARIA="0",
                   PORCENTAGEM_MULTA="0", TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909",
                   BANCO_CORRESPONDENTE="341", NOSSO_NUMERO_BCOCORRESPONDENTE="abc123"),
          linha240(CODIGO_BANCO_REMESSA="756", NOME_BANCO_REMESSA="Sicoob", NOSSO_NUMERO="42")]
lines, msgs = gera_240(sicoob, 0)
write_case("cnab240", "sicoob_indice_0", sicoob, lines, msgs, 0)
bb = [linha240(CODIGO_BANCO_REMESSA="001", NOME_BANCO_REMESSA="Banco do Brasil", NOSSO_NUMERO="12345670000000001999")]
lines, msgs = gera_240(bb, 0)
write_case("cnab240", "brasil_indice_0", bb, lines, msgs, 0)
itau = [linha240(CODIGO_BANCO_REMESSA="341", NOME_BANCO_REMESSA="Itaú Unibanco")]
lines, msgs = gera_240(itau, 0)
write_case("cnab240", "itau_indice_0", itau, lines, msgs, 0)
lines, msgs = gera_240(um, 2)
write_case("cnab240", "indice_2", um, lines, msgs, 2)
lines, msgs = gera_240(um, 3)
write_case("cnab240", "indice_3", um, lines, msgs, 3)
print("ok")
