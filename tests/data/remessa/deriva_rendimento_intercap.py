#!/usr/bin/env python3
# Golden files of the Banco Rendimento and Intercap layouts (rendimento,
# rendimento_v2, intercap), derived straight from the bank's layout tables, not
# from the library's code. Run it (python3 deriva_rendimento_intercap.py) to
# rewrite tests/data/remessa/{rendimento,rendimento_v2,intercap}/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2", "INSCRICAO_EMPRESA": "12345678000195",
    "IDENTIFICACAO_EMPRESA_COBRANCA": " 0633000123456789012345 ", "CODIGO_EMPRESA_BANCO": "4455667",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "DATA_REMESSA": "151226",
    "TOTAL_LINHAS": "000005",
    # the company's own address, for the guarantor record of the later version
    "LOGRADOURO_SACADOR": "Avenida dos Bandeirantes Imigrantes São Paulo, 4500 conj 12",
    "BAIRRO_SACADOR": "Vila Olímpia Sul", "CEP_SACADOR": "04553-000", "CIDADE_SACADOR": "São Paulo",
    "ESTADO_SACADOR": "sp",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "TIPO_INSCRICAO_SACADOR2": "02", "INSCRICAO_EMPRESA_SACADOR": "98765432000110",
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "63300012345x",
        "NOSSO_NUMERO_BRADESCO": "0912345678901", "CODIGO_BANCO": "237", "CODIGO_INSTRUCAO_COBRANCA": "1",
        "NUMERO_TITULO": "nf-1001/1-parc", "DATA_VENCIMENTO": "100127", "VALOR": "00000001234567",
        "ESPECIE_BOLETO": "DM", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "6",
        "INSTRUCAO_2": "00", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150",
        "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Fundos",
        "BAIRRO_CLIENTE": "Jardim Paulistânia", "CEP_CLIENTE": "09750000",
        "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Ômega Crédito Mercantil e Participações",
        "DIAS_PROTESTO": "5", "MOEDA": "9", "SEQUENCIAL_LINHA": "000002",
        "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_CHAR": "0200", "CARTEIRA_IMPRESSAO": "1",
        "NOTA_SAIDA": "45210", "VALOR_TOTAL_NOTA_FORMATADO": "123456", "DATA_EMISSAO_NOTA": "15122026",
        "CHAVE_ACESSO_NFE": "35261212345678000195550010000452101000452106",
    })
    r.update(kw)
    return r

TRES = [
    # species DM, acceptance, currency 9, guarantor printed, a title number and
    # an amount longer than their fields, fine of 2 %, guarantor and invoice
    linha(),
    # species NP, no acceptance, another currency, empty optional columns, a
    # guarantor name that is not printed, no fine, invoice without key
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO="0", CODIGO_BANCO="633", CODIGO_INSTRUCAO_COBRANCA="02",
          NUMERO_TITULO="NF1002", VALOR="0000000100000", ESPECIE_BOLETO="NP", ACEITE_COBRANCA="N",
          INSTRUCAO_1=None, INSTRUCAO_2="", VALOR_MORA_DIARIA="0", DATA_DESCONTO="000000", VALOR_DESCONTO="0",
          VALOR_ABATIMENTO="500", TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909",
          RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None,
          CEP_CLIENTE="80000000", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", IMPRIME_SACADOR_AVALISTA="0",
          DIAS_PROTESTO=None, MOEDA="2", SEQUENCIAL_LINHA="000003", PORCENTAGEM_MULTA="0",
          PORCENTAGEM_MULTA_CHAR="0000", CARTEIRA_IMPRESSAO="2", NOTA_SAIDA="", VALOR_TOTAL_NOTA_FORMATADO="0",
          DATA_EMISSAO_NOTA="", CHAVE_ACESSO_NFE=""),
    # another species, lower-case acceptance, currency as a number, guarantor
    # in wallet 4 (the later version still writes it), no invoice
    linha(SEU_NUMERO="  T-3  ", NOSSO_NUMERO="", NUMERO_TITULO="NF1003", VALOR="999", ESPECIE_BOLETO="DS",
          ACEITE_COBRANCA="s", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", BAIRRO_CLIENTE="Icaraí",
          CIDADE_CLIENTE="Niterói", UF_CLIENTE="rj", CEP_CLIENTE="24220-03", MOEDA=9, DIAS_PROTESTO="10",
          SACADOR_AVALISTA="Açúcar União", SEQUENCIAL_LINHA="000004", PORCENTAGEM_MULTA="2,5",
          PORCENTAGEM_MULTA_CHAR="0250", CARTEIRA_IMPRESSAO="4", NOTA_SAIDA=None, NOSSO_NUMERO_BRADESCO=None),
]


# ---------------------------------------------------------------- records
def g(r, c):
    return txt(r.get(c)) if r else ''

def header(r, m):
    s = "0" + "1" + "REMESSA" + "01" + FC("COBRANCA", 'A', 15)
    if m == "intercap": s += FC(g(r, "CODIGO_EMPRESA_BANCO"), 'N', 20)
    else: s += FC(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 'A', 20)
    s += FC(fold(up(g(r, "NOME_EMPRESA"))), 'A', 30)
    if m == "intercap": s += FC("630", 'N', 3) + FC("INTERCAP", 'A', 15)
    else: s += FC("633BCO RENDIMENTO", 'A', 18)
    s += FC(g(r, "DATA_REMESSA"), 'N', 6) + " " * 294 + "000001"
    assert len(s) == 400, len(s)
    return s

def detail(r, m, seq=None):
    G = lambda c: g(r, c)
    ic = m == "intercap"
    v2 = m == "rendimento_v2"
    semmulta = num(r.get("PORCENTAGEM_MULTA")) <= 0
    s = "1"
    if v2: s += FC(G("TIPO_INSCRICAO_SACADOR2"), 'N', 2) + FC(G("INSCRICAO_EMPRESA_SACADOR"), 'N', 14)
    else: s += FC(G("TIPO_INSCRICAO_EMPRESA"), 'N', 2) + FC(G("INSCRICAO_EMPRESA"), 'N', 14)
    s += FC(G("CODIGO_EMPRESA_BANCO" if ic else "IDENTIFICACAO_EMPRESA_COBRANCA"), 'A', 20)
    s += " " * 25 if ic else FC(up(G("SEU_NUMERO")), 'A', 25)
    if ic:
        s += "00000000" + " " * 13 + " " * 24                           # 63-107
    elif v2:
        nn = G("NOSSO_NUMERO_BRADESCO") if G("CODIGO_BANCO") == "237" else G("NOSSO_NUMERO")
        s += "0" * 11 + FC(up(nn), 'N', 13) + " " * 3                   # 63-89
        s += "0" if semmulta else "2"                                   # 90
        s += FC(up(G("PORCENTAGEM_MULTA_CHAR") + "00"), 'N', 13)        # 91-103
        s += ("00" if semmulta else "01") + "  "                        # 104-107
    else:
        s += " " * 8 + FC(up(G("NOSSO_NUMERO")), 'N', 13) + " " * 24    # 63-107
    if ic: s += "1"
    elif v2: s += FC(G("CARTEIRA_IMPRESSAO"), 'N', 1)
    else: s += "4"
    s += FC(G("CODIGO_INSTRUCAO_COBRANCA"), 'N', 2)
    s += FC(up(G("SEU_NUMERO" if ic else "NUMERO_TITULO")), 'A', 10)
    s += FC(G("DATA_VENCIMENTO"), 'N', 6) + FC(G("VALOR"), 'N', 13)
    if ic: s += "630"
    elif v2: s += FC(G("CODIGO_BANCO"), 'N', 3)
    else: s += "237"
    s += "00000"
    e = G("ESPECIE_BOLETO")
    s += "01" if e == "DM" else "02" if e == "NP" else "99"
    s += "A" if G("ACEITE_COBRANCA") == "S" else "N"
    s += FC(G("DATA_EMISSAO"), 'N', 6) + FC(G("INSTRUCAO_1"), 'N', 2) + FC(G("INSTRUCAO_2"), 'N', 2)
    s += FC(G("VALOR_MORA_DIARIA"), 'N', 13) + FC(G("DATA_DESCONTO"), 'N', 6) + FC(G("VALOR_DESCONTO"), 'N', 13)
    s += "0" * 13 + FC(G("VALOR_ABATIMENTO"), 'N', 13)
    s += FC(G("TIPO_INSCRICAO_CLIENTE"), 'N', 2) + FC(G("CPF_CNPJ_CLIENTE"), 'N', 14)
    s += fold(FC(up(G("RAZAO_SOCIAL_CLIENTE")), 'A', 30)) + " " * 10
    s += fold(FC(up(G("ENDERECO_CLIENTE")), 'A', 40))
    s += fold(FC(up(G("BAIRRO_CLIENTE")), 'A', 12))
    if ic:
        # Intercap also takes these four through upper case and the fold
        s += fold(FC(up(G("CEP_CLIENTE")), 'N', 8)) + fold(FC(up(G("CIDADE_CLIENTE")), 'A', 15))
        s += fold(FC(up(G("UF_CLIENTE")), 'A', 2))
    else:
        s += FC(G("CEP_CLIENTE"), 'N', 8) + FC(G("CIDADE_CLIENTE"), 'A', 15) + FC(G("UF_CLIENTE"), 'A', 2)
    if num(r.get("IMPRIME_SACADOR_AVALISTA")) == 1: s += fold(FC(up(G("SACADOR_AVALISTA")), 'A', 30))
    else: s += " " * 30
    s += " " * 10
    s += fold(FC(up(G("DIAS_PROTESTO")), 'N', 2)) if ic else FC(G("DIAS_PROTESTO"), 'N', 2)
    if ic: s += "0"
    else: s += "1" if num(r.get("MOEDA")) == 9 else "2"
    s += CZ(str(seq), 6) if v2 else FC(G("SEQUENCIAL_LINHA"), 'N', 6)
    assert len(s) == 400, len(s)
    return s

def guarantor(r, seq):  # type 5 (Industrial do Brasil v2 form)
    G = lambda c: g(r, c)
    s = "5" + " " * 120
    s += CZ(G("TIPO_INSCRICAO_EMPRESA")[:2], 2) + CZ(G("INSCRICAO_EMPRESA")[:14], 14)
    s += fold(CE(up(G("LOGRADOURO_SACADOR")[:40]), 40))
    s += fold(CE(up(G("BAIRRO_SACADOR")[:12]), 12))
    s += CZ(fold(G("CEP_SACADOR")[:8]), 8)
    s += fold(CE(up(G("CIDADE_SACADOR")[:15]), 15))
    s += fold(CE(up(G("ESTADO_SACADOR")[:2]), 2))
    s += " " * 180 + CZ(str(seq), 6)
    assert len(s) == 400, len(s)
    return s

def invoice(r, seq):  # type 4, v2 form: blank dates and keys in the empty slots
    G = lambda c: g(r, c)
    s = "4" + CE(G("NOTA_SAIDA")[:15], 15) + CZ(G("VALOR_TOTAL_NOTA_FORMATADO"), 13)
    s += CE(G("DATA_EMISSAO_NOTA")[:8], 8) + CE(G("CHAVE_ACESSO_NFE"), 44)
    s += " " * 15 + "0" * 13 + " " * 8 + " " * 44   # second invoice
    s += " " * 15 + "0" * 13 + " " * 8 + " " * 44   # third invoice
    s += " " * 153 + CZ(str(seq), 6)
    assert len(s) == 400, len(s)
    return s


# ---------------------------------------------------------------- files
FRASE = {"rendimento": "o Banco Rendimento", "rendimento_v2": "o Banco Rendimento", "intercap": "o Banco INTERCAP"}

def gera(m, rows, indice):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE[m] + '.']
        return [], ['Layout não disponível para ' + FRASE[m] + '.']
    lines = [header(rows[0] if rows else None, m)]
    if m != "rendimento_v2":
        for r in rows: lines.append(detail(r, m))
        lines.append("9" + " " * 393 + FC(g(rows[0] if rows else None, "TOTAL_LINHAS"), 'N', 6))
        return lines, []
    seq = 2
    for r in rows:
        lines.append(detail(r, m, seq)); seq += 1
        if num(r.get("IMPRIME_SACADOR_AVALISTA")) == 1:
            lines.append(guarantor(r, seq)); seq += 1
        if r.get("NOTA_SAIDA") is not None:
            lines.append(invoice(r, seq)); seq += 1
    lines.append("9" + " " * 393 + CZ(str(seq), 6))
    return lines, []

def caso(m, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(m, rows, indice)
    write_case(m, nome, rows, lines, msgs, indice)

caso("rendimento", "tres_linhas", TRES)
caso("rendimento", "vazio", [])
for i in (0, 2, 3):
    caso("rendimento", "indice_%d" % i, TRES, i)

caso("intercap", "tres_linhas", TRES)
caso("intercap", "indice_0", TRES, 0)
caso("intercap", "indice_2", TRES, 2)

caso("rendimento_v2", "tres_linhas", TRES)
caso("rendimento_v2", "vazio", [])
caso("rendimento_v2", "indice_0", TRES, 0)
