#!/usr/bin/env python3
# Independent derivation of the Itaú golden remittance files (itau_jan00 and
# its 444-position variant, ubspactual), written straight from the bank's
# layout tables, not from the library's code. Run it from this folder
# (python3 deriva_itau.py) to write itau_jan00/ and ubspactual/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "IDENTIFICACAO_EMPRESA_COBRANCA": "123400567891",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "NOME_EMPRESA_MAE": "Holding Cedro Participações S/A",
    "DATA_REMESSA": "151226",
    "NUMERO_REMESSA": "123",
    "INSCRICAO_EMPRESA": "12345678000195",
    "TOTAL_LINHAS": "000005",
    "LAYOUT_REMESSA": "1",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1", "NOSSO_NUMERO": "1234567890", "CARTEIRA_IMPRESSAO": "109", "TIPO_CARTEIRA": "I",
        "CODIGO_INSTRUCAO_COBRANCA": "01", "NUMERO_TITULO": "NF123456789-01", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "ESPECIE_BOLETO": "01", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226",
        "INSTRUCAO_1": "09", "INSTRUCAO_2": "0", "VALOR_MORA_DIARIA": "123", "DATA_DESCONTO": "000000",
        "VALOR_DESCONTO": "0", "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "02",
        "CPF_CNPJ_CLIENTE": "12345678000195", "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Fundos", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Ômega Crédito Mercantil Ltda",
        "DIAS_PROTESTO": "5", "SEQUENCIAL_LINHA": "000002", "CHAVE_ACESSO_NFE": "",
    })
    r.update(kw)
    return r

TRES = [
    linha(),
    # Title number of six characters; empty optional columns; a fractional
    # interest amount; a CPF payer; no guarantor printed though one is named.
    linha(IDENTIFICACAO_EMPRESA_COBRANCA="98760012345", SEU_NUMERO="T-2", NOSSO_NUMERO="0", CARTEIRA_IMPRESSAO="9",
          TIPO_CARTEIRA="", CODIGO_INSTRUCAO_COBRANCA="2", NUMERO_TITULO="NF1002", VALOR="0000000100000",
          ESPECIE_BOLETO="1", ACEITE_COBRANCA="N", INSTRUCAO_1="", INSTRUCAO_2="", VALOR_MORA_DIARIA="12,5",
          DATA_DESCONTO="050127", VALOR_DESCONTO="150", VALOR_ABATIMENTO=" 25 ", TIPO_INSCRICAO_CLIENTE="01",
          CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Av. Brasil, 10",
          BAIRRO_CLIENTE="", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", CEP_CLIENTE="80000000",
          IMPRIME_SACADOR_AVALISTA="0", SACADOR_AVALISTA="Fundo Alfa", DIAS_PROTESTO="", SEQUENCIAL_LINHA="000003"),
    # Title number of exactly ten; nulls where the account leaves columns empty;
    # codes longer than their fields.
    linha(SEU_NUMERO="T-3", NOSSO_NUMERO="42", NUMERO_TITULO="NF1003/001", ACEITE_COBRANCA="", INSTRUCAO_1="123",
          ESPECIE_BOLETO="DMI", VALOR_MORA_DIARIA=None, VALOR="0000000000999", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente",
          BAIRRO_CLIENTE=None, CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", SACADOR_AVALISTA=None,
          SEQUENCIAL_LINHA="000004"),
]

CHAVE = "35261212345678000195550010000012341000012345"
L444 = [
    linha(LAYOUT_REMESSA="2", CHAVE_ACESSO_NFE=CHAVE, TOTAL_LINHAS="000004",
          NOME_EMPRESA_MAE="Holding Cedro Participações S/A Ltda"),
    linha(LAYOUT_REMESSA="2", CHAVE_ACESSO_NFE="", TOTAL_LINHAS="000004", SEQUENCIAL_LINHA="000003",
          NUMERO_TITULO="NF1002", NOSSO_NUMERO="7", NOME_EMPRESA_MAE="Holding Cedro Participações S/A Ltda"),
]
SEM_MAE = [linha(LAYOUT_REMESSA="2", NOME_EMPRESA_MAE=None, NUMERO_REMESSA="12345678", TOTAL_LINHAS="000003",
                 CHAVE_ACESSO_NFE=CHAVE)]


# ---------------------------------------------------------------- records
def registro(campos, largura):
    """campos: (first, last, text) in position order; each text must fill its field."""
    s = ''
    for ini, fim, t in campos:
        assert len(s) == ini - 1, (ini, len(s))
        assert len(t) == fim - ini + 1, (ini, fim, repr(t))
        s += t
    assert len(s) == largura, len(s)
    return s

def g(r, c):
    return txt(r.get(c)) if r else ''

def header(r, membro, l444):
    nome = g(r, "NOME_EMPRESA")
    if l444 and r and r.get("NOME_EMPRESA_MAE") is not None: nome = g(r, "NOME_EMPRESA_MAE")
    c = [(1, 1, "0"), (2, 2, "1"), (3, 9, "REMESSA"),
         (10, 11, "18" if membro == "ubspactual" else "01"),
         (12, 26, "CAUCAO RECEBIV " if membro == "ubspactual" else "COBRANCA" + " " * 7),
         (27, 38, CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:12], 12)),
         (39, 46, " " * 8),
         (47, 76, CE(nome[:30], 30)),
         (77, 79, "341"), (80, 94, "BANCO ITAU SA" + "  "),
         (95, 100, CZ(g(r, "DATA_REMESSA"), 6))]
    if l444:
        c += [(101, 108, " " * 8), (109, 110, "MX"), (111, 117, FC(g(r, "NUMERO_REMESSA"), 'N', 7)),
              (118, 438, " " * 321), (439, 444, "000001")]
        return registro(c, 444)
    c += [(101, 394, " " * 294), (395, 400, "000001")]
    return registro(c, 400)

def mora(v):
    return CZ(whole(num(v)), 13)

def detail(r, membro, l444):
    titulo = g(r, "NUMERO_TITULO")
    if membro == "ubspactual":
        titulo = CE(titulo[:10], 10)          # cut at ten (a longer one would shift the line)
    else:
        titulo = CE(titulo[-10:] if len(titulo) > 10 else titulo, 10)
    sac = " " * 29
    if num(r.get("IMPRIME_SACADOR_AVALISTA")) == 1:
        sac = fold(CE(up(g(r, "SACADOR_AVALISTA")[:29]), 29))
    c = [(1, 1, "1"), (2, 3, "04"),
         (4, 17, CZ(g(r, "INSCRICAO_EMPRESA"), 14)),
         (18, 29, CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:12], 12)),
         (30, 37, " " * 8),
         (38, 62, CE(g(r, "SEU_NUMERO"), 25)),
         (63, 70, "0" * 8 if membro == "ubspactual" else CZ(g(r, "NOSSO_NUMERO")[:8], 8)),
         (71, 83, "0" * 13),
         (84, 86, CZ(g(r, "CARTEIRA_IMPRESSAO"), 3)),
         (87, 107, " " * 21),
         (108, 108, CE(g(r, "TIPO_CARTEIRA"), 1)),
         (109, 110, CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
         (111, 120, titulo),
         (121, 126, CZ(g(r, "DATA_VENCIMENTO"), 6)),
         (127, 139, g(r, "VALOR")),
         (140, 142, "341"), (143, 147, "00000"),
         (148, 149, CZ(g(r, "ESPECIE_BOLETO")[:2], 2)),
         (150, 150, "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"),
         (151, 156, CZ(g(r, "DATA_EMISSAO"), 6)),
         (157, 158, CZ(g(r, "INSTRUCAO_1")[:2], 2)),
         (159, 160, CZ(g(r, "INSTRUCAO_2")[:2], 2)),
         (161, 173, mora(r.get("VALOR_MORA_DIARIA"))),
         (174, 179, CZ(g(r, "DATA_DESCONTO"), 6)),
         (180, 192, CZ(g(r, "VALOR_DESCONTO"), 13)),
         (193, 205, "0" * 13),
         (206, 218, "0" * 13 if membro == "ubspactual" else FC(g(r, "VALOR_ABATIMENTO"), 'N', 13)),
         (219, 220, CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
         (221, 234, CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
         (235, 264, fold(CE(up(g(r, "RAZAO_SOCIAL_CLIENTE")[:30]), 30))),
         (265, 274, " " * 10),
         (275, 314, fold(CE(up(g(r, "ENDERECO_CLIENTE")[:40]), 40))),
         (315, 326, fold(CE(up(g(r, "BAIRRO_CLIENTE")[:12]), 12))),
         (327, 334, CZ(g(r, "CEP_CLIENTE"), 8)),
         (335, 349, fold(CE(up(g(r, "CIDADE_CLIENTE")[:15]), 15))),
         (350, 351, fold(CE(up(g(r, "UF_CLIENTE")[:2]), 2))),
         (352, 352, " "),
         (353, 381, sac),
         (382, 385, " " * 4),
         (386, 391, CZ(g(r, "DATA_VENCIMENTO"), 6)),
         (392, 393, CZ(g(r, "DIAS_PROTESTO"), 2)),
         (394, 394, " ")]
    if l444:
        c += [(395, 438, CE(g(r, "CHAVE_ACESSO_NFE"), 44)), (439, 444, CZ(g(r, "SEQUENCIAL_LINHA"), 6))]
        return registro(c, 444)
    c += [(395, 400, CZ(g(r, "SEQUENCIAL_LINHA"), 6))]
    return registro(c, 400)

def trailer(r, l444):
    if l444: return registro([(1, 1, "9"), (2, 438, " " * 437), (439, 444, CZ(g(r, "TOTAL_LINHAS"), 6))], 444)
    return registro([(1, 1, "9"), (2, 394, " " * 393), (395, 400, CZ(g(r, "TOTAL_LINHAS"), 6))], 400)

INDICES = {"itau_jan00": [1, 2], "ubspactual": [1]}

def gera(membro, rows, indice):
    if indice not in INDICES[membro]:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para o Banco Itaú.']
        return [], ["Layout não disponível para o Banco Itaú."]
    l444 = indice == 2
    first = rows[0] if rows else None
    return [header(first, membro, l444)] + [detail(r, membro, l444) for r in rows] + [trailer(first, l444)], []


# ---------------------------------------------------------------- cases
def caso(membro, nome, rows, indice):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(membro, rows, indice)
    write_case(membro, nome, rows, lines, msgs, indice)

caso("itau_jan00", "tres_linhas", TRES, 1)
caso("itau_jan00", "linhas_444", L444, 2)
caso("itau_jan00", "linhas_444_sem_empresa_mae", SEM_MAE, 2)
caso("itau_jan00", "vazio", [], 1)
caso("itau_jan00", "indice_0", TRES, 0)
caso("itau_jan00", "indice_3", TRES, 3)

caso("ubspactual", "tres_linhas", TRES, 1)
caso("ubspactual", "indice_0", TRES, 0)
caso("ubspactual", "indice_2", TRES, 2)
caso("ubspactual", "indice_3", TRES, 3)
print("ok")
