#!/usr/bin/env python3
# Independent derivation of the golden remittance files of Sicoob and Sicredi,
# written straight from the banks' layout tables (position by position), not
# from the library's code. Run: python3 deriva_sicoob_sicredi.py
#
# The golden runs have no database: the boleto message template of Sicredi
# cannot be read, so every message record carries a blank text (its filling
# is checked against a stand-in database in tests/remessa/sicoob_sicredi_test.cpp).
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


def g(r, c):
    return txt(r.get(c)) if r else ''


def rec(parts, width):
    """Joins (first, last, text) parts, checking that they tile the record."""
    s = ''
    for a, b, t in parts:
        assert len(s) == a - 1, (a, b, len(s))
        assert len(t) == b - a + 1, (a, b, t, len(t))
        s += t
    assert len(s) == width, len(s)
    return s


def mask0(x, w):  # FormatFloat with a mask of w zeros
    import math
    n = math.floor(abs(x) + 0.5)
    d = CZ(str(int(n)), w)
    return ('-' + d) if x < 0 and n != 0 else d


# ======================================================================= Sicoob
SICOOB_BASE = {
    "TIPO_CNPJ_REMESSA": "S",
    "TIPO_INSCRICAO_EMPRESA": "02", "INSCRICAO_EMPRESA": "12345678000195",
    "NOME_EMPRESA": "Cooperativa Agrícola São José do Vale Ltda",
    "TIPO_INSCRICAO_SACADOR3": "02", "INSCRICAO_EMPRESA_SACADOR": "98765432000110",
    "SACADOR_AVALISTA": "Fundo Ômega Crédito e Investimentos S/A",
    "PREFIXO_AGENCIA": "3069", "DIGITO_AGENCIA": "x", "CODIGO_CEDENTE": "123456", "DIGITO_CEDENTE": "7",
    "CONTA_CORRENTE": "98765", "DIGITO_CONTA_CORRENTE": "4",
    "DATA_REMESSA": "151226", "NUMERO_REMESSA": "42",
    "SEU_NUMERO": "ação 1/parcela única do contrato", "NOSSO_NUMERO": "12345a", "IMPRIME_SACADOR_AVALISTA": "1",
    "VARIACAO_CARTEIRA": "1", "CARTEIRA_IMPRESSAO": " 1 ", "CODIGO_INSTRUCAO_COBRANCA": "1",
    "NUMERO_TITULO": "nf1001/1-ab", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
    "ACEITE_COBRANCA": "sim", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "01", "INSTRUCAO_2": "01",
    "PORCENTAGEM_MORA_DIARIA": "0,033", "PORCENTAGEM_MULTA": "2",
    "DATA_DESCONTO": "000000", "VALOR_DESCONTO": "0", "MOEDA": "9", "VALOR_ABATIMENTO": "0",
    "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "12345678000195",
    "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
    "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Fundos", "BAIRRO_CLIENTE": "Jardim Paulistânia",
    "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
    "DIAS_PROTESTO": "5", "SEQUENCIAL_LINHA": "000002", "TOTAL_LINHAS": "000005",
    # CNAB 240 columns
    "DATA_HORA_REMESSA_240": "15122026093000", "DATA_REMESSA_240": "15122026", "TIPO_COBRANCA": "1",
    "IMPRIME_BOLETO": "1", "DATA_VENCIMENTO_240": "10012027", "DATA_EMISSAO_240": "15122026",
    "PORCENTAGEM_MORA_MES": "000000000000099", "DATA_MULTA_240": "11012027", "DATA_DESCONTO_240": "00000000",
    "TIPO_INSCRICAO_SAC_AVAL_240": "02", "CPF_CNPJ_AVALISTA": "98765432000110", "BANCO_CORRESPONDENTE": "0",
    "NOSSO_NUMERO_BCOCORRESPONDENTE": "", "PORCENTAGEM_MULTA_2C": "000000000000200",
    "QTDE_COBRANCA_SIMPLES": "000009", "VALOR_COBRANCA_SIMPLES": "00000000000113334",
    "QTDE_COBRANCA_VINCULADA": "000000", "VALOR_COBRANCA_VINCULADA": "00000000000000000",
    "QTDE_COBRANCA_CAUCIONADA": "000000", "VALOR_COBRANCA_CAUCIONADA": "00000000000000000",
    "QTDE_COBRANCA_DESCONTADA": "000000", "VALOR_COBRANCA_DESCONTADA": "00000000000000000",
}


def sicoob_row(**kw):
    r = dict(SICOOB_BASE)
    r.update(kw)
    return r


SICOOB_TRES = [
    sicoob_row(),
    sicoob_row(TIPO_CNPJ_REMESSA="N", SEU_NUMERO="T-2", NOSSO_NUMERO="987654321012345", IMPRIME_SACADOR_AVALISTA="0",
               NUMERO_TITULO="NF1002", VALOR="0000000100000", ACEITE_COBRANCA="N", INSTRUCAO_1="06",
               INSTRUCAO_2="00", PORCENTAGEM_MORA_DIARIA="0", PORCENTAGEM_MULTA="0", DATA_DESCONTO="050127",
               VALOR_DESCONTO="150", VALOR_ABATIMENTO="25", TIPO_INSCRICAO_CLIENTE="01",
               CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
               ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None, CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR",
               CEP_CLIENTE="80000000", DIAS_PROTESTO="0", SEQUENCIAL_LINHA="000003", DIGITO_AGENCIA="",
               TIPO_COBRANCA="2", PORCENTAGEM_MORA_MES="0", BANCO_CORRESPONDENTE="341",
               NOSSO_NUMERO_BCOCORRESPONDENTE="abc123", DATA_DESCONTO_240="05012027", IMPRIME_BOLETO="0",
               SACADOR_AVALISTA=""),
    sicoob_row(SEU_NUMERO="T-3", NOSSO_NUMERO="", NUMERO_TITULO="NF1003", VALOR="0000000000999",
               ACEITE_COBRANCA="", PORCENTAGEM_MORA_DIARIA="0,1", PORCENTAGEM_MULTA="2,5",
               RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ",
               SEQUENCIAL_LINHA="000004", CARTEIRA_IMPRESSAO="1", VARIACAO_CARTEIRA="019",
               SACADOR_AVALISTA="Avalista Três"),
]


def remetente(r):
    if g(r, "TIPO_CNPJ_REMESSA") == "S":
        return g(r, "TIPO_INSCRICAO_SACADOR3"), g(r, "INSCRICAO_EMPRESA_SACADOR"), g(r, "SACADOR_AVALISTA")
    return g(r, "TIPO_INSCRICAO_EMPRESA"), g(r, "INSCRICAO_EMPRESA"), g(r, "NOME_EMPRESA")


def sicoob_header(r):
    tipo, insc, nome = remetente(r)
    return rec([
        (1, 2, "01"), (3, 9, "REMESSA"), (10, 11, "01"), (12, 19, "COBRANÇA"), (20, 26, " " * 7),
        (27, 30, CZ(g(r, "PREFIXO_AGENCIA")[:4], 4)), (31, 31, CE(up(g(r, "DIGITO_AGENCIA")[:1]), 1)),
        (32, 39, CZ(g(r, "CODIGO_CEDENTE")[:8], 8)), (40, 40, CE(g(r, "DIGITO_CEDENTE")[:1], 1)),
        (41, 46, " " * 6), (47, 76, fold(CE(up(nome[:30]), 30))), (77, 89, "756BANCOOBCED"), (90, 94, " " * 5),
        (95, 100, CZ(g(r, "DATA_REMESSA"), 6)), (101, 107, CZ(g(r, "NUMERO_REMESSA"), 7)),
        (108, 394, " " * 287), (395, 400, "000001")], 400)


def sicoob_detail(r):
    tipo, insc, nome = remetente(r)
    aval = num(r["IMPRIME_SACADOR_AVALISTA"]) == 1
    return rec([
        (1, 1, "1"), (2, 3, CZ(tipo[:2], 2)), (4, 17, CZ(insc, 14)),
        (18, 21, CZ(g(r, "PREFIXO_AGENCIA")[:4], 4)), (22, 22, CE(up(g(r, "DIGITO_AGENCIA")[:1]), 1)),
        (23, 30, CZ(g(r, "CONTA_CORRENTE")[:8], 8)), (31, 31, CE(g(r, "DIGITO_CONTA_CORRENTE")[:1], 1)),
        (32, 37, "000000"), (38, 62, CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 74, CZ(up(g(r, "NOSSO_NUMERO")[:12]), 12)), (75, 76, "01"), (77, 78, "00"), (79, 81, "   "),
        (82, 82, "A" if aval else " "), (83, 85, "   "), (86, 88, CZ(g(r, "VARIACAO_CARTEIRA")[:3], 3)),
        (89, 89, "0"), (90, 94, "00000"), (95, 95, "0"), (96, 101, "000000"), (102, 105, "    "), (106, 106, "2"),
        (107, 108, CZ(trim(g(r, "CARTEIRA_IMPRESSAO")), 2)), (109, 110, CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, CE(up(g(r, "NUMERO_TITULO")[:10]), 10)), (121, 126, CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, CZ(g(r, "VALOR"), 13)), (140, 142, "756"), (143, 146, CZ(g(r, "PREFIXO_AGENCIA")[:4], 4)),
        (147, 147, CE(up(g(r, "DIGITO_AGENCIA")[:1]), 1)), (148, 149, "01"),
        (150, 150, "1" if up(g(r, "ACEITE_COBRANCA")[:1]) == "S" else "0"),
        (151, 156, CZ(g(r, "DATA_EMISSAO"), 6)), (157, 158, CZ(g(r, "INSTRUCAO_1"), 2)),
        (159, 160, CZ(g(r, "INSTRUCAO_2"), 2)),
        (161, 166, mask0(num(r["PORCENTAGEM_MORA_DIARIA"]) * 30 * 10000, 6)),
        (167, 172, mask0(num(r["PORCENTAGEM_MULTA"]) * 10000, 6)), (173, 173, " "),
        (174, 179, CZ(g(r, "DATA_DESCONTO"), 6)), (180, 192, CZ(g(r, "VALOR_DESCONTO"), 13)),
        (193, 193, CZ(g(r, "MOEDA"), 1)), (194, 205, "0" * 12), (206, 218, CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)), (221, 234, CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, fold(CE(up(g(r, "RAZAO_SOCIAL_CLIENTE")[:40]), 40))),
        (275, 311, fold(CE(up(g(r, "ENDERECO_CLIENTE")[:37]), 37))),
        (312, 326, fold(CE(up(g(r, "BAIRRO_CLIENTE")[:15]), 15))), (327, 334, CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, fold(CE(up(g(r, "CIDADE_CLIENTE")[:15]), 15))), (350, 351, fold(CE(up(g(r, "UF_CLIENTE")[:2]), 2))),
        (352, 391, fold(FC(up(g(r, "SACADOR_AVALISTA")), 'A', 40)) if aval else " " * 40),
        (392, 393, CZ(g(r, "DIAS_PROTESTO"), 2)), (394, 394, " "), (395, 400, CZ(g(r, "SEQUENCIAL_LINHA"), 6))], 400)


def sicoob_trailer(first):
    if g(first, "INSTRUCAO_1") == "01" and g(first, "INSTRUCAO_2") == "01":
        msg = "Após vencimento cobrar multa de 2% e    " + "Juros de mora de 0,3% ao dia            " + " " * 120
    else:
        msg = " " * 200
    return rec([(1, 1, "9"), (2, 194, " " * 193), (195, 394, msg), (395, 400, CZ(g(first, "TOTAL_LINHAS"), 6))], 400)


def sicoob_240(rows):
    first = rows[0] if rows else {}

    def conta(r, last):
        return (CZ(g(r, "PREFIXO_AGENCIA")[:5], 5) + CE(up(g(r, "DIGITO_AGENCIA")[:1]), 1) +
                CZ(g(r, "CONTA_CORRENTE")[:12], 12) + CE(g(r, "DIGITO_CONTA_CORRENTE")[:1], 1) + last)

    r = first
    tipo, insc, nome = remetente(r)
    fh = rec([
        (1, 3, "756"), (4, 7, "0000"), (8, 8, "0"), (9, 17, " " * 9), (18, 18, CZ(tipo[1:2], 1)),
        (19, 32, CZ(insc, 14)), (33, 52, " " * 20), (53, 72, conta(r, "0")),
        (73, 102, fold(CE(up(nome[:30]), 30))), (103, 132, CE("SICOOB", 30)), (133, 142, " " * 10),
        (143, 143, "1"), (144, 157, CZ(g(r, "DATA_HORA_REMESSA_240"), 14)), (158, 163, CZ(g(r, "NUMERO_REMESSA"), 6)),
        (164, 166, "081"), (167, 171, "00000"), (172, 240, " " * 69)], 240)
    bh = rec([
        (1, 3, "756"), (4, 7, "0001"), (8, 8, "1"), (9, 9, "R"), (10, 11, "01"), (12, 13, "  "), (14, 16, "040"),
        (17, 17, " "), (18, 18, CZ(tipo[1:2], 1)), (19, 33, CZ(insc, 15)), (34, 53, " " * 20), (54, 73, conta(r, " ")),
        (74, 103, fold(CE(up(nome[:30]), 30))), (104, 183, " " * 80), (184, 191, CZ(g(r, "NUMERO_REMESSA"), 8)),
        (192, 199, CZ(g(r, "DATA_REMESSA_240"), 8)), (200, 207, "0" * 8), (208, 240, " " * 33)], 240)
    lines = [fh, bh]
    seg = 0
    for r in rows:
        def head(letter, n):
            return [(1, 3, "756"), (4, 7, "0001"), (8, 8, "3"), (9, 13, CZ(str(n), 5)), (14, 14, letter),
                    (15, 15, " "), (16, 17, CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2))]
        imp = "2" if num(r["IMPRIME_BOLETO"]) != 0 else "1"
        prot = num(r["DIAS_PROTESTO"]) > 0
        nn = (CZ(up(g(r, "NOSSO_NUMERO")[:10]), 10) + "01" + ("01" if num(r["TIPO_COBRANCA"]) != 1 else "03") +
              "4" + " " * 5)
        P = rec(head("P", seg + 1) + [
            (18, 37, conta(r, " ")), (38, 57, nn), (58, 58, CZ(trim(g(r, "CARTEIRA_IMPRESSAO")[:1]), 1)),
            (59, 59, "0"), (60, 60, " "), (61, 61, imp), (62, 62, imp),
            (63, 77, CE(up(g(r, "NUMERO_TITULO")[:15]), 15)), (78, 85, CZ(g(r, "DATA_VENCIMENTO_240"), 8)),
            (86, 100, CZ(g(r, "VALOR"), 15)), (101, 105, "00000"), (106, 106, " "), (107, 108, "02"),
            (109, 109, "A" if up(g(r, "ACEITE_COBRANCA")[:1]) == "S" else "N"),
            (110, 117, CZ(g(r, "DATA_EMISSAO_240"), 8)),
            (118, 118, "2" if num(r["PORCENTAGEM_MORA_DIARIA"]) > 0 else "0"),
            (119, 126, CZ(g(r, "DATA_MULTA_240"), 8) if num(r["PORCENTAGEM_MORA_MES"]) > 0 else "00000000"),
            (127, 141, CZ(g(r, "PORCENTAGEM_MORA_MES"), 15)),
            (142, 142, "1" if num(r["VALOR_DESCONTO"]) > 0 else "0"), (143, 150, CZ(g(r, "DATA_DESCONTO_240"), 8)),
            (151, 165, CZ(g(r, "VALOR_DESCONTO"), 15)), (166, 180, "0" * 15),
            (181, 195, CZ(g(r, "VALOR_ABATIMENTO"), 15)), (196, 220, CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
            (221, 221, "2" if prot else "3"), (222, 223, CZ(g(r, "DIAS_PROTESTO"), 2) if prot else "00"),
            (224, 224, "0"), (225, 227, "   "), (228, 229, CZ(g(r, "MOEDA"), 2)), (230, 239, "0" * 10),
            (240, 240, " ")], 240)
        if num(r["IMPRIME_SACADOR_AVALISTA"]) == 1:
            aval = (CZ(g(r, "TIPO_INSCRICAO_SAC_AVAL_240")[1:2], 1) + CZ(g(r, "CPF_CNPJ_AVALISTA"), 15) +
                    fold(FC(up(g(r, "SACADOR_AVALISTA")), 'A', 40)))
        else:
            aval = " " * 56
        nbc = g(r, "NOSSO_NUMERO_BCOCORRESPONDENTE")
        Q = rec(head("Q", seg + 2) + [
            (18, 18, CZ(g(r, "TIPO_INSCRICAO_CLIENTE")[1:2], 1)), (19, 33, CZ(g(r, "CPF_CNPJ_CLIENTE"), 15)),
            (34, 73, fold(CE(up(g(r, "RAZAO_SOCIAL_CLIENTE")[:40]), 40))),
            (74, 113, fold(CE(up(g(r, "ENDERECO_CLIENTE")[:40]), 40))),
            (114, 128, fold(CE(up(g(r, "BAIRRO_CLIENTE")[:15]), 15))), (129, 136, CZ(g(r, "CEP_CLIENTE"), 8)),
            (137, 151, fold(CE(up(g(r, "CIDADE_CLIENTE")[:15]), 15))),
            (152, 153, fold(CE(up(g(r, "UF_CLIENTE")[:2]), 2))), (154, 209, aval),
            (210, 212, CZ(g(r, "BANCO_CORRESPONDENTE"), 3)),
            (213, 232, CZ(up(nbc[:20]), 20) if trim(nbc) else " " * 20), (233, 240, " " * 8)], 240)
        multa = num(r["PORCENTAGEM_MULTA"]) > 0
        R = rec(head("R", seg + 3) + [
            (18, 18, "0"), (19, 26, "0" * 8), (27, 41, "0" * 15), (42, 42, "0"), (43, 50, "0" * 8), (51, 65, "0" * 15),
            (66, 66, "2" if multa else "0"), (67, 74, CZ(g(r, "DATA_MULTA_240"), 8) if multa else "00000000"),
            (75, 89, CZ(g(r, "PORCENTAGEM_MULTA_2C"), 15)), (90, 99, " " * 10), (100, 199, " " * 100),
            (200, 207, "0" * 8), (208, 210, "000"), (211, 215, "00000"), (216, 216, " "), (217, 228, "0" * 12),
            (229, 230, "  "), (231, 231, "0"), (232, 240, " " * 9)], 240)
        seg += 3
        lines += [P, Q, R]
    r = first
    tot = (g(r, "QTDE_COBRANCA_SIMPLES") + g(r, "VALOR_COBRANCA_SIMPLES") + g(r, "QTDE_COBRANCA_VINCULADA") +
           g(r, "VALOR_COBRANCA_VINCULADA") + g(r, "QTDE_COBRANCA_CAUCIONADA") + g(r, "VALOR_COBRANCA_CAUCIONADA") +
           g(r, "QTDE_COBRANCA_DESCONTADA") + g(r, "VALOR_COBRANCA_DESCONTADA") + " " * 8 + " " * 117)
    # The batch counts its header and trailer besides its segments.
    bt = rec([(1, 3, "756"), (4, 7, "0001"), (8, 8, "5"), (9, 17, " " * 9),
              (18, 23, CZ(str(3 * len(rows) + 2), 6)), (24, 240, tot)], 240)
    ft = rec([(1, 3, "756"), (4, 7, "9999"), (8, 8, "9"), (9, 17, " " * 9), (18, 23, "000001"),
              (24, 29, CZ(str(3 * len(rows) + 4), 6)), (30, 35, "000000"), (36, 240, " " * 205)], 240)
    return lines + [bt, ft]


def gera_sicoob(rows, indice):
    if indice not in (0, 1):
        return [], ["Layout não disponível para o Banco informado."]
    if indice == 0:
        return sicoob_240(rows), []
    first = rows[0] if rows else {}
    return [sicoob_header(first)] + [sicoob_detail(r) for r in rows] + [sicoob_trailer(first)], []


# ====================================================================== Sicredi
SICREDI_BASE = {
    "CODIGO_CEDENTE_FORMATADO": "12345", "CODIGO_CEDENTE": "12345", "INSCRICAO_EMPRESA": "12345678000195",
    "DATA_REMESSA": "20261215", "NUMERO_REMESSA": "77",
    "IMPRIME_BOLETO": "1", "COBRANCA_REGISTRADA": "1", "NOSSO_NUMERO": "261000017", "DATA_INSTRUCAO": "15122026",
    "PORCENTAGEM_MULTA": "2", "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "X12345678901",
    "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345", "ESPECIE_BOLETO": "A", "ACEITE_COBRANCA": "S",
    "DATA_EMISSAO": "151226", "PROTESTAR": "1", "DIAS_PROTESTO": "5", "VALOR_MORA_DIARIA": "41",
    "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150", "VALOR_ABATIMENTO": "0",
    "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "12345678000195",
    "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
    "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Fundos do Galpão",
    "CEP_CLIENTE": "09750000", "CODIGO_CLIENTE": "4567", "CIDADE_CLIENTE": "São Bernardo do Campo do Sul Paulista",
    "UF_CLIENTE": "sp", "IMPRIME_SACADOR_AVALISTA": "1",
    "SACADOR_AVALISTA": "Fundo Ômega Crédito e Investimentos Imobiliários S/A",
    "INSCRICAO_EMPRESA_SACADOR": "98765432000110",
    "LOGRADOURO_SACADOR": "Avenida Paulista, 1000 - 10º andar - Conjunto 101 - Bela Vista",
    "CIDADE_SACADOR": "São Paulo", "CEP_SACADOR": "01310100", "ESTADO_SACADOR": "sp", "CHAVE": "101",
}


def sicredi_row(**kw):
    r = dict(SICREDI_BASE)
    r.update(kw)
    return r


SICREDI_TRES = [
    # company prints, registered, guarantor and discount: detail, 6, 7
    sicredi_row(),
    # bank prints, registered, discount but no guarantor: detail and message
    sicredi_row(IMPRIME_BOLETO="0", NOSSO_NUMERO="0", NUMERO_TITULO="NF123", PROTESTAR="0", DIAS_PROTESTO="0",
                TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
                ENDERECO_CLIENTE="Av. Brasil, 10", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", CEP_CLIENTE="80000000",
                CODIGO_CLIENTE="42", IMPRIME_SACADOR_AVALISTA="0", SACADOR_AVALISTA="", VALOR_DESCONTO="10",
                VALOR_ABATIMENTO="2500", ACEITE_COBRANCA="N", PORCENTAGEM_MULTA="0", CHAVE="102"),
    # company prints, not registered, guarantor without discount, short bank number
    sicredi_row(COBRANCA_REGISTRADA="0", NOSSO_NUMERO="1234", NUMERO_TITULO="NF1003/12", DIAS_PROTESTO="10",
                VALOR_DESCONTO="0", DATA_DESCONTO="000000", INSCRICAO_EMPRESA_SACADOR="", PORCENTAGEM_MULTA="2,75",
                RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CODIGO_CLIENTE="99", SACADOR_AVALISTA="Avalista Três",
                LOGRADOURO_SACADOR="Rua Três, 3", CIDADE_SACADOR="Niterói", ESTADO_SACADOR="RJ", CEP_SACADOR="24000",
                CHAVE="103"),
]

# bank prints, not registered, with a guarantor and a discount
SICREDI_BANCO_SEM_REGISTRO = [
    sicredi_row(IMPRIME_BOLETO="0", COBRANCA_REGISTRADA="0", NOSSO_NUMERO="0", DIAS_PROTESTO="3",
                NUMERO_TITULO="12", CODIGO_CLIENTE="", CIDADE_CLIENTE="Porto Alegre", UF_CLIENTE="RS"),
]


def sicredi_detail(r, v1, seq):
    n = lambda c: num(r[c])
    empresa = n("IMPRIME_BOLETO") == 1
    registrada = n("COBRANCA_REGISTRADA") == 1
    aval = n("IMPRIME_SACADOR_AVALISTA") == 1
    codcli = g(r, "CODIGO_CLIENTE")
    if v1: codcli = codcli[-5:]
    titulo = CZ(g(r, "NUMERO_TITULO")[:10], 10) if v1 else CZ(g(r, "NUMERO_TITULO")[1:11], 10)
    insc_aval = g(r, "INSCRICAO_EMPRESA")
    if v1 and trim(g(r, "INSCRICAO_EMPRESA_SACADOR")): insc_aval = g(r, "INSCRICAO_EMPRESA_SACADOR")
    tipo_cli = str(int(n("TIPO_INSCRICAO_CLIENTE")))
    if empresa:
        # the bank number padded to its nine digits (a shorter one would shorten the record)
        p48 = [(48, 56, CZ(g(r, "NOSSO_NUMERO")[:9], 9)), (57, 62, " " * 6), (63, 70, CZ(g(r, "DATA_INSTRUCAO"), 8)),
               (71, 71, " "), (72, 72, "N"), (73, 73, " "), (74, 74, "B")]
        p335 = [(335, 339, CZ(codcli, 5)), (340, 353, CZ(insc_aval, 14) if aval else "0" * 14),
                (354, 394, fold(CE(up(g(r, "SACADOR_AVALISTA")[:41]), 41)) if aval else " " * 41)]
    else:
        # bank prints: no number yet, the bank mails ("S") and prints ("A")
        p48 = [(48, 56, " " * 9), (57, 62, " " * 6), (63, 70, CZ(g(r, "DATA_INSTRUCAO"), 8)),
               (71, 71, " "), (72, 72, "S"), (73, 73, " "), (74, 74, "A")]
        p335 = [(335, 359, fold(CE(up(g(r, "CIDADE_CLIENTE")[:25]), 25))),
                (360, 361, fold(CE(up(g(r, "UF_CLIENTE")[:2]), 2))), (362, 366, CZ(codcli, 5)), (367, 394, " " * 28)]
    if registrada:
        p157 = ("06" if n("PROTESTAR") == 1 else "00") + CZ(g(r, "DIAS_PROTESTO"), 2)
    else:
        p157 = "  " + CZ(g(r, "DIAS_PROTESTO"), 2)   # no protest without registration
    return rec([
        (1, 1, "1"), (2, 3, "AA" if registrada else "C "), (4, 4, "A"), (5, 16, " " * 12), (17, 19, "AAA"),
        (20, 47, " " * 28)] + p48 + [
        (75, 78, "0000"), (79, 82, " " * 4), (83, 92, "0" * 10), (93, 96, mask0(n("PORCENTAGEM_MULTA") * 100, 4)),
        (97, 108, " " * 12), (109, 110, CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)), (111, 120, titulo),
        (121, 126, CZ(g(r, "DATA_VENCIMENTO"), 6)), (127, 139, CZ(g(r, "VALOR"), 13)), (140, 148, " " * 9),
        (149, 149, CZ(g(r, "ESPECIE_BOLETO"), 1)), (150, 150, CE(g(r, "ACEITE_COBRANCA"), 1)),
        (151, 156, CZ(g(r, "DATA_EMISSAO"), 6)), (157, 160, p157), (161, 173, CZ(g(r, "VALOR_MORA_DIARIA"), 13)),
        (174, 179, CZ(g(r, "DATA_DESCONTO"), 6)), (180, 192, CZ(g(r, "VALOR_DESCONTO"), 13)), (193, 205, "0" * 13),
        (206, 218, CZ(g(r, "VALOR_ABATIMENTO"), 13)), (219, 219, CZ(tipo_cli, 1)), (220, 220, "0"),
        (221, 234, CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)), (235, 274, fold(CE(up(g(r, "RAZAO_SOCIAL_CLIENTE")[:40]), 40))),
        (275, 314, fold(CE(up(g(r, "ENDERECO_CLIENTE")[:40]), 40))), (315, 319, "00000"), (320, 325, "000000"),
        (326, 326, " "), (327, 334, CZ(g(r, "CEP_CLIENTE"), 8))] + p335 + [(395, 400, CZ(str(seq), 6))], 400)


def sicredi_msg(r, seq, lines4):
    return rec([(1, 1, "2"), (2, 12, " " * 11), (13, 21, CZ(g(r, "NOSSO_NUMERO")[:9], 9))] +
               [(22 + 80 * i, 101 + 80 * i, fold(CE(lines4[i][:80], 80))) for i in range(4)] +
               [(342, 351, CZ(g(r, "NUMERO_TITULO")[:10], 10)), (352, 394, " " * 43), (395, 400, CZ(str(seq), 6))], 400)


def sicredi_6(r, v1, seq):
    codcli = g(r, "CODIGO_CLIENTE")
    if v1: codcli = codcli[-5:]
    insc = g(r, "INSCRICAO_EMPRESA")
    if v1 and trim(g(r, "INSCRICAO_EMPRESA_SACADOR")): insc = g(r, "INSCRICAO_EMPRESA_SACADOR")
    return rec([
        (1, 1, "6"), (2, 16, CE(CZ(g(r, "NOSSO_NUMERO")[:9], 9), 15)), (17, 26, CZ(g(r, "NUMERO_TITULO")[1:11], 10)),
        (27, 31, CZ(codcli, 5)), (32, 45, CZ(insc, 14)),
        (46, 86, fold(CE(up(g(r, "SACADOR_AVALISTA")[:41]), 41))),
        (87, 131, fold(CE(up(g(r, "LOGRADOURO_SACADOR")[:45]), 45))),
        (132, 151, fold(CE(up(g(r, "CIDADE_SACADOR")[:20]), 20))), (152, 159, CE(g(r, "CEP_SACADOR")[:8], 8)),
        (160, 161, fold(CE(up(g(r, "ESTADO_SACADOR")[:2]), 2))), (162, 394, " " * 233),
        (395, 400, CZ(str(seq), 6))], 400)


def sicredi_7(r, seq):
    # the fields add up to 405: the blank filler gives up five to keep 400
    return rec([
        (1, 1, "7"), (2, 16, CE(CZ(g(r, "NOSSO_NUMERO")[:9], 9), 15)), (17, 26, CZ(g(r, "NUMERO_TITULO")[1:11], 10)),
        (27, 40, CZ(g(r, "INSCRICAO_EMPRESA"), 14)), (41, 46, CZ(g(r, "DATA_DESCONTO"), 6)),
        (47, 59, CZ(g(r, "VALOR_DESCONTO"), 13)), (60, 65, "000000"), (66, 78, "0" * 13), (79, 84, "000000"),
        (85, 97, "0" * 13), (98, 394, " " * 297), (395, 400, CZ(str(seq), 6))], 400)


def gera_sicredi(rows, indice, v1):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para o Banco Sicredi.']
        return [], ["Layout não disponível para o Banco Sicredi."]
    first = rows[0] if rows else {}
    lines = [rec([
        (1, 2, "01"), (3, 9, "REMESSA"), (10, 11, "01"), (12, 26, "COBRANCA" + " " * 7),
        (27, 31, CZ(g(first, "CODIGO_CEDENTE_FORMATADO")[:5], 5)), (32, 45, CZ(g(first, "INSCRICAO_EMPRESA"), 14)),
        (46, 76, " " * 31), (77, 94, CE("748SICREDI", 18)), (95, 102, CZ(g(first, "DATA_REMESSA"), 8)),
        (103, 110, " " * 8), (111, 117, CZ(g(first, "NUMERO_REMESSA"), 7)), (118, 390, " " * 273),
        (391, 394, "2.00"), (395, 400, "000001")], 400)]
    seq = 1
    blank = ["", "", "", ""]  # no database: an empty template
    for r in rows:
        seq += 1
        lines.append(sicredi_detail(r, v1, seq))
        if v1 or num(r["IMPRIME_BOLETO"]) == 0:
            seq += 1
            lines.append(sicredi_msg(r, seq, blank))
        if num(r["IMPRIME_SACADOR_AVALISTA"]) == 1:
            seq += 1
            lines.append(sicredi_6(r, v1, seq))
            if num(r["VALOR_DESCONTO"]) > 0:
                seq += 1
                lines.append(sicredi_7(r, seq))
    seq += 1
    lines.append(rec([(1, 1, "9"), (2, 2, "1"), (3, 5, "748"), (6, 10, CZ(g(first, "CODIGO_CEDENTE"), 5)),
                      (11, 394, " " * 384), (395, 400, CZ(str(seq), 6))], 400))
    return lines, []


# ======================================================================== cases
def caso(layout, nome, rows, indice, gera):
    lines, msgs = gera(rows, indice)
    write_case(layout, nome, rows, lines, msgs, indice)


sicoob = lambda rows, i: gera_sicoob(rows, i)
caso("sicoob", "tres_linhas", copy.deepcopy(SICOOB_TRES), 1, sicoob)
empresa = [sicoob_row(TIPO_CNPJ_REMESSA="N", INSTRUCAO_2="02", TOTAL_LINHAS="000004"),
           sicoob_row(TIPO_CNPJ_REMESSA="N", SEQUENCIAL_LINHA="000003", TOTAL_LINHAS="000004",
                      PORCENTAGEM_MORA_DIARIA="0,0333", PORCENTAGEM_MULTA="0,05")]
caso("sicoob", "empresa_sem_aviso", empresa, 1, sicoob)
# Index 0 rows carry no CODIGO_BANCO_REMESSA: the Sicoob records do not read it.
caso("sicoob", "cnab240_tres_linhas", copy.deepcopy(SICOOB_TRES), 0, sicoob)
caso("sicoob", "vazio", [], 1, sicoob)
caso("sicoob", "indice_2", SICOOB_TRES, 2, sicoob)
caso("sicoob", "indice_3", SICOOB_TRES, 3, sicoob)

# Version 1 keeps the last five characters of a longer client code.
SICREDI_TRES_V1 = copy.deepcopy(SICREDI_TRES)
SICREDI_TRES_V1[0]["CODIGO_CLIENTE"] = "1234567"
for nome, v1, tres in (("sicredi", False, SICREDI_TRES), ("sicrediv1", True, SICREDI_TRES_V1)):
    gs = lambda rows, i, v1=v1: gera_sicredi(rows, i, v1)
    caso(nome, "tres_linhas", copy.deepcopy(tres), 1, gs)
    caso(nome, "banco_sem_registro", copy.deepcopy(SICREDI_BANCO_SEM_REGISTRO), 1, gs)
    caso(nome, "indice_0", SICREDI_TRES, 0, gs)
caso("sicredi", "vazio", [], 1, lambda rows, i: gera_sicredi(rows, i, False))
caso("sicredi", "indice_2", SICREDI_TRES, 2, lambda rows, i: gera_sicredi(rows, i, False))
caso("sicredi", "indice_3", SICREDI_TRES, 3, lambda rows, i: gera_sicredi(rows, i, False))
print("ok")
