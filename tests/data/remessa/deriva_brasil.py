#!/usr/bin/env python3
# Independent derivation of the Banco do Brasil golden remittance files (the
# lead layout, the CBR641 seven-position variant and the FIDCS Exodus fund),
# written straight from the bank's layout tables, not from the library's code.
# Run it again (python3 deriva_brasil.py) only to add cases.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "02",
    "INSCRICAO_EMPRESA": "12345678000195",
    "PREFIXO_AGENCIA": "3064",
    "DIGITO_AGENCIA": "x",
    "CONTA_CORRENTE": "123456",
    "DIGITO_CONTA_CORRENTE": "7",
    "CODIGO_EMPRESA_BANCO": "1234567",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
    "NUMERO_REMESSA": "123",
    "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1 - parcela única de dezembro", "NOSSO_NUMERO": "12345670000000001",
        "CARTEIRA_IMPRESSAO": "17", "VARIACAO_CARTEIRA": "19", "TIPO_COBRANCA": "4",
        "CODIGO_INSTRUCAO_COBRANCA": "01", "NUMERO_TITULO": "nf1001/1-parcela", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "ACEITE_COBRANCA": "sim", "DATA_EMISSAO": "151226",
        "DIAS_PROTESTO": "0", "INSTRUCAO_1": "00", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "000000",
        "VALOR_DESCONTO": "0", "VALOR_ABATIMENTO": "0", "POSSUE_APENAS_INST_ABATIMENTO": "1",
        "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "12345678000195",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B",
        "BAIRRO_CLIENTE": "Jardim Paulistânia", "CEP_CLIENTE": "09750000",
        "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "OBSERVACAO": "Referente à NF 1001, cobrança de peças e acessórios diversos",
        "PORCENTAGEM_MULTA": 2, "DATA_MULTA": "110127", "PORCENTAGEM_MULTA_CHAR": "0200",
        "DIAS_RECEB_APOS_VENCIMENTO": "30", "SEQUENCIAL_LINHA": "000002",
    })
    r.update(kw)
    return r

# Three registrations: no protest (07), bank protest days (05) with a fine of
# less than one percent, instruction 06 with valid days (10).
TRES = [
    linha(),
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO="12345670000000002", CARTEIRA_IMPRESSAO="11", TIPO_COBRANCA="2",
          NUMERO_TITULO="NF1002", VALOR="0000000100000", ACEITE_COBRANCA="N", DIAS_PROTESTO="5",
          DATA_DESCONTO="050127", VALOR_DESCONTO="150", VALOR_ABATIMENTO="25", POSSUE_APENAS_INST_ABATIMENTO="0",
          TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE="", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR",
          CEP_CLIENTE="80000000", OBSERVACAO=None, PORCENTAGEM_MULTA=0.29, DATA_MULTA="110127",
          PORCENTAGEM_MULTA_CHAR="0029", DIAS_RECEB_APOS_VENCIMENTO="0", SEQUENCIAL_LINHA="000003"),
    linha(SEU_NUMERO="T-3", NOSSO_NUMERO="0", CARTEIRA_IMPRESSAO="31", TIPO_COBRANCA="3", VARIACAO_CARTEIRA="",
          NUMERO_TITULO="NF1003", VALOR="0000000000999", ACEITE_COBRANCA="", DIAS_PROTESTO="10", INSTRUCAO_1="6",
          VALOR_DESCONTO="10", VALOR_ABATIMENTO="5", POSSUE_APENAS_INST_ABATIMENTO="0",
          RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ",
          BAIRRO_CLIENTE="Icaraí", OBSERVACAO="", PORCENTAGEM_MULTA=0, DATA_MULTA="000000",
          PORCENTAGEM_MULTA_CHAR="0000", DIAS_RECEB_APOS_VENCIMENTO="", SEQUENCIAL_LINHA="000004"),
]

# Registrations mixed with other instructions (02 write-off, 06 new due date).
MISTAS = [
    linha(CODIGO_INSTRUCAO_COBRANCA="02", INSTRUCAO_1="06", DIAS_PROTESTO="0", CARTEIRA_IMPRESSAO="17",
          TIPO_COBRANCA="3", SEQUENCIAL_LINHA="000002"),
    linha(SEU_NUMERO="T-5", CODIGO_INSTRUCAO_COBRANCA="01", INSTRUCAO_1="06", DIAS_PROTESTO="7",
          CARTEIRA_IMPRESSAO="51", TIPO_COBRANCA="2", NUMERO_TITULO="NF1005", SEQUENCIAL_LINHA="000003"),
    linha(SEU_NUMERO="T-6", CODIGO_INSTRUCAO_COBRANCA="06", INSTRUCAO_1="00", DIAS_PROTESTO="3",
          CARTEIRA_IMPRESSAO="11", TIPO_COBRANCA="4", NUMERO_TITULO="NF1006", DATA_VENCIMENTO="200227",
          SEQUENCIAL_LINHA="000004"),
    linha(SEU_NUMERO="T-7", CODIGO_INSTRUCAO_COBRANCA="01", INSTRUCAO_1="00", DIAS_PROTESTO="45",
          CARTEIRA_IMPRESSAO="17", TIPO_COBRANCA="1", NUMERO_TITULO="NF1007", PORCENTAGEM_MULTA=5,
          PORCENTAGEM_MULTA_CHAR="0500", SEQUENCIAL_LINHA="000005"),
]
for r in MISTAS: r["TOTAL_LINHAS"] = "000006"

DOIS = [linha(), linha(SEU_NUMERO="T-2", NUMERO_TITULO="NF1002", DIAS_PROTESTO="5", SEQUENCIAL_LINHA="000003")]
for r in DOIS: r["TOTAL_LINHAS"] = "000004"

# The second title asks for protest (06) with days the bank does not accept.
PROTESTO_ZERO = [linha(),
                 linha(SEU_NUMERO="T-2", NUMERO_TITULO="nf1002/1-parcela-02", INSTRUCAO_1="06", DIAS_PROTESTO="0",
                       SEQUENCIAL_LINHA="000003"),
                 linha(SEU_NUMERO="T-3", NUMERO_TITULO="NF1003", SEQUENCIAL_LINHA="000004")]
PROTESTO_TRINTA = [linha(INSTRUCAO_1="06", DIAS_PROTESTO="30")]
for r in PROTESTO_TRINTA: r["TOTAL_LINHAS"] = "000003"

# ---------------------------------------------------------------- records
def rec(campos):
    """Concatenates (first, last, text) in position order, checking each width."""
    s = ''
    for ini, fim, t in campos:
        assert ini == len(s) + 1, (ini, len(s))
        assert len(t) == fim - ini + 1, (ini, fim, t)
        s += t
    assert len(s) == 400, len(s)
    return s

def header(r):
    g = lambda c: txt(r.get(c)) if r else ''
    return rec([
        (1, 1, "0"), (2, 2, "1"), (3, 9, "REMESSA"), (10, 11, "01"), (12, 19, "COBRANCA"), (20, 26, " " * 7),
        (27, 30, CZ(g("PREFIXO_AGENCIA")[:4], 4)),
        (31, 31, CE(up(g("DIGITO_AGENCIA")[:1]), 1)),
        (32, 39, CZ(g("CONTA_CORRENTE")[:8], 8)),
        (40, 40, CE(g("DIGITO_CONTA_CORRENTE")[:1], 1)),
        (41, 46, "000000"),
        (47, 76, fold(CE(up(g("NOME_EMPRESA")[:30]), 30))),
        (77, 94, "001BANCO DO BRASIL"),
        (95, 100, CZ(g("DATA_REMESSA"), 6)),
        (101, 107, CZ(g("NUMERO_REMESSA"), 7)),
        (108, 129, " " * 22),
        (130, 136, CZ(g("CODIGO_EMPRESA_BANCO")[:7], 7)),
        (137, 394, " " * 258),
        (395, 400, "000001"),
    ])

def integer(v):  # a column read as an integer
    x = num(v)
    return int(x + 0.5) if x >= 0 else -int(-x + 0.5)

def tipo_cobranca(r):
    t = num(r["TIPO_COBRANCA"])
    if t not in (2, 3, 4): return " " * 5
    w = integer(r["CARTEIRA_IMPRESSAO"])
    if t == 2 and w in (11, 17): return "04DSC"
    if t == 3 and w in (11, 17): return "08VDR"
    if t == 4 and w == 17: return "02VIN"
    return " " * 5

def primeira_instrucao(r):
    if txt(r["CODIGO_INSTRUCAO_COBRANCA"]) != "01": return "00"
    d = integer(r["DIAS_PROTESTO"])
    if d == 0: return "07"
    if d in (3, 4, 5, 10, 15, 20, 25, 30, 45): return CZ(str(d), 2)
    return "06" if CZ(txt(r["INSTRUCAO_1"]), 2) == "06" else "00"

class Recusa(Exception):
    pass

def mensagem_protesto(r):
    return ("Dias de Protesto Inválido para a Instrução 01 - Registro de titulos" + "\r" +
            "Título: " + CE(up(txt(r["NUMERO_TITULO"])[:10]), 10) + "\r" +
            "Dias Protesto informado: " + txt(r["DIAS_PROTESTO"]) + "\r" +
            "Dias Protesto Permitido: 0,3,4,5,6 a 30,35,40 e 45")

def dias_protesto(r, membro):
    if num(r["CODIGO_INSTRUCAO_COBRANCA"]) != 1 or CZ(txt(r["INSTRUCAO_1"]), 2) != "06":
        return "00" if membro == "fidcs_exodus" else "  "
    d = integer(r["DIAS_PROTESTO"])
    if 6 <= d <= 29 or d in (35, 40):
        return CE(str(d), 2) if membro == "fidcs_exodus" else CZ(str(d), 2)
    raise Recusa(mensagem_protesto(r))

def detail(r, membro, seq):
    g = lambda c: txt(r[c])
    n = lambda c: num(r[c])
    protesto = dias_protesto(r, membro)   # refused before the record is written
    c = []
    c.append((1, 1, "1" if membro == "fidcs_exodus" else "7"))
    c.append((2, 3, CZ(g("TIPO_INSCRICAO_EMPRESA")[:2], 2)))
    c.append((4, 17, CZ(g("INSCRICAO_EMPRESA"), 14)))
    c.append((18, 21, CZ(g("PREFIXO_AGENCIA")[:4], 4)))
    c.append((22, 22, CE(up(g("DIGITO_AGENCIA")[:1]), 1)))
    c.append((23, 30, CZ(g("CONTA_CORRENTE")[:8], 8)))
    c.append((31, 31, CE(g("DIGITO_CONTA_CORRENTE")[:1], 1)))
    c.append((32, 38, CZ(g("CODIGO_EMPRESA_BANCO")[:7], 7)))
    c.append((39, 63, CE(up(g("SEU_NUMERO")[:25]), 25)))
    c.append((64, 80, CZ(up(g("NOSSO_NUMERO")[:17]), 17)))
    c.append((81, 82, "00"))
    c.append((83, 84, "00"))
    c.append((85, 88, "    "))
    if membro == "brasil_cbr641_7pos":
        c.append((89, 91, "   "))
    else:
        c.append((89, 91, "SD " if g("CARTEIRA_IMPRESSAO") in ("31", "51") else "AI "))
    c.append((92, 94, CZ(g("VARIACAO_CARTEIRA")[:3], 3)))
    c.append((95, 95, "0"))
    c.append((96, 101, "000000"))
    c.append((102, 106, tipo_cobranca(r)))
    c.append((107, 108, CZ(trim(g("CARTEIRA_IMPRESSAO")), 2)))
    c.append((109, 110, CZ(g("CODIGO_INSTRUCAO_COBRANCA"), 2)))
    c.append((111, 120, CE(up(g("NUMERO_TITULO")[:10]), 10)))
    c.append((121, 126, CZ(g("DATA_VENCIMENTO"), 6)))
    c.append((127, 139, CZ(g("VALOR"), 13)))
    c.append((140, 142, "001"))
    c.append((143, 147, "0000 " if membro == "brasil_cbr641_7pos" else "00000"))
    c.append((148, 149, "01"))
    c.append((150, 150, "A" if up(g("ACEITE_COBRANCA")[:1]) == "S" else "N"))
    c.append((151, 156, CZ(g("DATA_EMISSAO"), 6)))
    c.append((157, 158, primeira_instrucao(r)))
    c.append((159, 160, "00"))
    c.append((161, 173, CZ(g("VALOR_MORA_DIARIA"), 13)))
    c.append((174, 179, CZ(g("DATA_DESCONTO"), 6)))
    if membro == "fidcs_exodus":
        if n("POSSUE_APENAS_INST_ABATIMENTO") == 0 and n("TIPO_COBRANCA") == 2:
            desc, abat = whole(n("VALOR_DESCONTO") + n("VALOR_ABATIMENTO")), "0"
        else:
            desc, abat = whole(n("VALOR_DESCONTO")), whole(n("VALOR_ABATIMENTO"))
        c.append((180, 192, CZ(desc, 13)))
        c.append((193, 205, "0" * 13))
        c.append((206, 218, CZ(abat, 13)))
    else:
        c.append((180, 192, CZ(g("VALOR_DESCONTO"), 13)))
        c.append((193, 205, "0" * 13))
        c.append((206, 218, CZ(g("VALOR_ABATIMENTO"), 13)))
    c.append((219, 220, CE(g("TIPO_INSCRICAO_CLIENTE"), 2)))
    c.append((221, 234, CZ(g("CPF_CNPJ_CLIENTE"), 14)))
    c.append((235, 271, fold(CE(up(g("RAZAO_SOCIAL_CLIENTE")[:37]), 37))))
    c.append((272, 274, "   "))
    if membro == "brasil_cbr641_7pos":
        c.append((275, 314, fold(CE(up(g("ENDERECO_CLIENTE")[:40]), 40))))
        c.append((315, 326, fold(CE(up(g("BAIRRO_CLIENTE")[:12]), 12))))
    else:
        c.append((275, 311, fold(CE(up(g("ENDERECO_CLIENTE")[:37]), 37))))
        c.append((312, 326, " " * 15))
    c.append((327, 334, CZ(g("CEP_CLIENTE"), 8)))
    c.append((335, 349, fold(CE(up(g("CIDADE_CLIENTE")[:15]), 15))))
    c.append((350, 351, fold(CE(up(g("UF_CLIENTE")[:2]), 2))))
    c.append((352, 391, fold(CE(up(g("OBSERVACAO")[:40]), 40))))
    c.append((392, 393, protesto))
    c.append((394, 394, " "))
    c.append((395, 400, CZ(g("SEQUENCIAL_LINHA"), 6) if membro == "fidcs_exodus" else CZ(str(seq), 6)))
    return rec(c)

def multa(r, seq):
    sem = integer(r["PORCENTAGEM_MULTA"]) < 1
    return rec([
        (1, 1, "5"), (2, 3, "99"),
        (4, 4, "9" if sem else "2"),
        (5, 10, "000000" if sem else CZ(txt(r["DATA_MULTA"]), 6)),
        (11, 22, "0" * 12 if sem else CZ(txt(r["PORCENTAGEM_MULTA_CHAR"]), 12)),
        (23, 25, CZ(txt(r["DIAS_RECEB_APOS_VENCIMENTO"]), 3)),
        (26, 394, " " * 369),
        (395, 400, CZ(str(seq), 6)),
    ])

def trailer(seq6):
    return rec([(1, 1, "9"), (2, 394, " " * 393), (395, 400, seq6)])

FRASES = {  # index 0, indexes 2 and 3
    "brasil": ("o Banco do Brasil", "o Banco do Brasil"),
    "brasil_cbr641_7pos": ("o Banco do Brasil", "o Banco do Brasil"),
    "fidcs_exodus": ("o Banco do Brasil utilizando a Factoring FIDCS EXODUS",
                     "o Banco do Brasil com a utilização da Factoring FIDCS EXODUS"),
}

def gera(membro, rows, indice):
    """(lines, messages) of one run."""
    f0, f = FRASES[membro]
    if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + f0 + '.']
    if indice != 1: return [], ['Layout não disponível para ' + f + '.']
    first = rows[0] if rows else {}
    conv = txt(first.get("CODIGO_EMPRESA_BANCO"))
    if len(conv) == 6:
        return [], ['Layout "CNAB400" não disponível para convênios de 6 dígitos do Banco do Brasil.']
    if len(conv) != 7:
        return [], ['Layout "CNAB400" para convênios de ' + str(len(conv)) +
                    ' dígitos não disponível para o Banco do Brasil.' + "\r" + "Convênio informado: " + conv]
    lines = [header(first)]
    # Every record numbered in turn: header 1, then each detail and fine record.
    seq = 2
    for r in rows:
        try:
            lines.append(detail(r, membro, seq))
        except Recusa as e:
            return None, [str(e)]   # no file is presented: the previous one (none here) stays
        seq += 1
        if membro != "fidcs_exodus" and CZ(txt(r["CODIGO_INSTRUCAO_COBRANCA"]), 2) == "01":
            lines.append(multa(r, seq))
            seq += 1
    if membro == "fidcs_exodus":
        lines.append(trailer(CZ(txt(first["TOTAL_LINHAS"]), 6)))
    else:
        lines.append(trailer(CZ(str(seq), 6)))
    return lines, []

def caso(membro, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(membro, rows, indice)
    write_case(membro, nome, rows, lines, msgs, indice)

def convenio(rows, codigo):
    rows = copy.deepcopy(rows)
    for r in rows: r["CODIGO_EMPRESA_BANCO"] = codigo
    return rows

# ---------------------------------------------------------------- cases
caso("brasil", "tres_linhas", TRES)
caso("brasil", "dois_registros", DOIS)
caso("brasil", "instrucoes_mistas", MISTAS)
caso("brasil", "protesto_zero_recusado", PROTESTO_ZERO)
caso("brasil", "protesto_trinta_recusado", PROTESTO_TRINTA)
caso("brasil", "convenio_6_digitos", convenio(TRES, "123456"))
caso("brasil", "convenio_8_digitos", convenio(TRES, "12345678"))
caso("brasil", "vazio", [])
for i in (0, 2, 3):
    caso("brasil", "indice_%d" % i, TRES, i)

caso("brasil_cbr641_7pos", "tres_linhas", TRES)
caso("brasil_cbr641_7pos", "instrucoes_mistas", MISTAS)
caso("brasil_cbr641_7pos", "indice_0", TRES, 0)

caso("fidcs_exodus", "tres_linhas", TRES)
caso("fidcs_exodus", "instrucoes_mistas", MISTAS)
caso("fidcs_exodus", "protesto_zero_recusado", PROTESTO_ZERO)
caso("fidcs_exodus", "convenio_8_digitos", convenio(TRES, "12345678"))
for i in (0, 2, 3):
    caso("fidcs_exodus", "indice_%d" % i, TRES, i)
