#!/usr/bin/env python3
# Writes the return fixtures of the importers that share the common CNAB 400
# record (outros.cpp): for each, a file whose name passes its bank's check and
# the expected rows, both written here by hand from the positions of the
# layouts (type at 1, company's own number 38-62 = account key 10 digits and
# title key 15 digits, occurrence 109-110, date 111-116, expenses 176-188,
# paid 254-266, record number 395-400, and each importer's own fields).
# Banks the demonstration data lacks, their accounts and titles come in the
# fixture's "preparo"; keys are 3000 + the importer's number (accounts,
# agencies, portfolios, species), 3050 + it for a second account, and
# 3000 + 100 * number + k for titles.
import json
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registro_fixo import registro  # noqa: E402
RAIZ = os.path.join(AQUI, '..')




def curto(campos, largura):
    return registro(campos, largura)


def cabecalho():
    return registro({1: '02RETORNO01COBRANCA', 395: '000001'})


def trailer(n):
    return registro({1: '9', 395: '%06d' % n})


LETRAS = ''.join(chr(ord('A') + (i * 7) % 26) for i in range(399))


def lixo():
    """A detail record filled with letters after its type."""
    return '1' + LETRAS


def trecho(linha, pos, tam):
    return linha[pos - 1:pos - 1 + tam].strip()


def seu(conta, titulo):
    return '%010d%015d' % (conta, titulo)


def valor(centavos, tam=13):
    return '%0*d' % (tam, centavos)


def grava(importador, nome, linhas, esperado):
    pasta = os.path.join(RAIZ, importador)
    os.makedirs(pasta, exist_ok=True)
    for l in linhas:
        assert len(l) <= 403, len(l)
    with open(os.path.join(pasta, nome), 'wb') as f:
        f.write(b''.join(l.encode('cp1252') + b'\r\n' for l in linhas))
    base = nome.rsplit('.', 1)[0]
    with open(os.path.join(pasta, base + '.esperado.json'), 'w', encoding='utf-8') as f:
        json.dump(esperado, f, ensure_ascii=False, indent=1)
        f.write('\n')


# ---------------------------------------------------------------------------
# What the host database needs for a bank the demonstration data lacks.

def banco(codigo, nome, prefixo, extensao='RET'):
    return ("INSERT INTO ZELTA_FIN.BANCO (CODIGO_BANCO, NOME, PREFIXO_RETORNO, EXTENSAO_RETORNO) "
            "SELECT %d, '%s', '%s', '%s' FROM DUAL WHERE NOT EXISTS "
            "(SELECT 1 FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = %d)" % (codigo, nome, prefixo, extensao, codigo))


def instrucoes(codigo):
    """The bank answers with the usual CNAB 400 occurrence codes (as Bradesco's rows)."""
    return ("INSERT INTO ZELTA_FIN.INSTRUCAO_BANCO (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO, "
            "LIQUIDA_TITULO, RETORNA_TIT_CARTEIRA_COBRANCA) SELECT %d, I.CODIGO_INSTRUCAO_COBRANCA, "
            "I.CODIGO_INSTRUCAO, I.LIQUIDA_TITULO, I.RETORNA_TIT_CARTEIRA_COBRANCA FROM ZELTA_FIN.INSTRUCAO_BANCO I "
            "WHERE I.CODIGO_BANCO = 237 AND NOT EXISTS (SELECT 1 FROM ZELTA_FIN.INSTRUCAO_BANCO X "
            "WHERE X.CODIGO_BANCO = %d)" % (codigo, codigo))


def agencia(chave, codigo_banco):
    return ("INSERT INTO ZELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, NOME, CIDADE, "
            "UF) "
            "VALUES (%d, %d, '%04d', NULL, 'Agência %d', 'São Paulo', 'SP')" % (chave, codigo_banco, chave % 10000,
                                                                               chave))


def conta(chave, agencia_, numero, identificacao, codigo_empresa_banco='NULL', caucionada=0, valida=1):
    return ("INSERT INTO ZELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, "
            "NUMERO_CONTA, DIGITO, NOME, ATIVA, CODIGO_EMPRESA_BANCO, IDENTIFICACAO_EMPRESA_COBRANCA, "
            "COBRANCA_CAUCIONADA, VALIDA_PREFIXO_EXT_RETORNO) VALUES (%d, %d, 1, %d, '1', 'Conta %d', 'S', %s, '%s', "
            "%d, %d)" % (chave, agencia_, numero, chave, codigo_empresa_banco, identificacao, caucionada, valida))


def carteira(chave, codigo_banco):
    return ("INSERT INTO ZELTA_FIN.CARTEIRA (CODIGO_CARTEIRA, DESCRICAO, CODIGO_BANCO, IMPRIME_BOLETO, "
            "CARTEIRA_REMESSA, CARTEIRA_IMPRESSAO, TIPO_CARTEIRA, TIPO_COBRANCA) VALUES (%d, 'Carteira %d', %d, 0, "
            "'1', '1', 'S', 1)" % (chave, chave, codigo_banco))


def especie(chave, codigo_banco, conta_):
    return ("INSERT INTO ZELTA_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, CODIGO_CARTEIRA, "
            "SEQUENCIAL_CONTA_CORRENTE, ESPECIE_BOLETO, VENCIMENTO_ORIGINAL) VALUES (%d, 'Duplicata %d', %d, %d, %d, "
            "'DM', 0)" % (chave, chave, codigo_banco, chave, conta_))


def titulo(chave, numero, nosso, codigo_banco, conta_, especie_, valor_, identificador='NULL'):
    return ("INSERT INTO ZELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, NUMERO_TITULO_BANCO, "
            "CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
            "ID_ESPECIE_COBRANCA, IDENTIFICADOR_TITULO_BANCO, VALOR, MORA_DIARIA, DATA_EMISSAO, DATA_VENCIMENTO) "
            "VALUES (%d, '%s', '%s', 1, 1, 3, %d, %d, %d, %s, %.2f, 0.0333, TO_DATE('2026-11-15', 'YYYY-MM-DD'), "
            "TO_DATE('2026-12-31', 'YYYY-MM-DD'))" % (chave, numero, nosso, codigo_banco, conta_, especie_,
                                                      identificador, valor_))


def roteia(conta_, carteira_, liquidacao):
    return ("INSERT INTO ZELTA_FIN.CONTA_CORRENTE_RETORNO (SEQUENCIAL_CONTA_CORRENTE, CODIGO_CARTEIRA, "
            "SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO_BANCARIO, CODIGO_TIPO_BAIXA) VALUES (%d, %d, %d, 101, 1)"
            % (conta_, carteira_, liquidacao))


def cadastro(n, codigo_banco, numero_conta, identificacao, codigo_empresa_banco='NULL', caucionada=0):
    """Agency, account, portfolio and species of importer n at a bank."""
    k = 3000 + n
    return [agencia(k, codigo_banco), conta(k, k, numero_conta, identificacao, codigo_empresa_banco, caucionada),
            carteira(k, codigo_banco), especie(k, codigo_banco, k)]


def chave_titulo(n, k):
    return 3000 + 100 * n + k


NAO_ENCONTRADO = 'Chave Tít(0) não encontrado!'
NADA_ENCONTRADO = 'Chave Tít(0) Chave Conta Corrente(0) não encontrados!'


def esperado_lixo(linha, pos_seu, tam_seu, pos_nosso, tam_nosso, **extra):
    e = {'LINHA': 0, 'SEU_NUMERO': trecho(linha, pos_seu, tam_seu), 'NOSSO_NUMERO': trecho(linha, pos_nosso, tam_nosso),
         'SEQUENCIAL_TITULO_RECEBER': 0, 'CODIGO_OCORRENCIA': 0, 'DATA_MOVIMENTO': None, 'DATA_CREDITO': None,
         'VALOR_PAGO': 0, 'VALOR_DESPESA': 0, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 0}
    e.update(extra)
    return e


def caso(layout, banco_, conta_, preparo, linhas):
    return {'layout': layout, 'banco': banco_, 'conta': conta_, 'preparo': preparo,
            'comum': {'EXECUTA_RET_INSTRUCAO': 1, 'SEQUENCIAL_RETORNO': 1}, 'linhas': linhas}


# ---------------------------------------------------------------------------
# ABC Brasil (246) and its correspondent reading: nosso número 95-107, the
# correspondent's 63-70, portfolio 108 routed by the account lookup, charges
# 267-279, credit date 386-391, ABC motive codes 378-385 joined by AdicionaMotivo.

CEP = 'CEP inválido - Não temos cobrador - Cobrador não Localizado'
JA_EXISTE = 'Título já existente em nossos registros. Nosso número não aceito'


def abc_brasil():
    n, k = 1, 3001
    t1, t2 = chave_titulo(n, 1), chave_titulo(n, 2)
    preparo = [banco(246, 'Banco ABC Brasil S.A.', 'ABC'), instrucoes(246)] + cadastro(
        n, 246, 24601, '24600000000000003001') + [
        conta(3051, k, 24651, '24600000000000003051'),
        # Portfolio 7 of the file settles into the second account.
        roteia(k, 7, 3051),
        titulo(t1, '24601-1', '0000000003101', 246, k, k, 1000.00),
        titulo(t2, '24601-2', '0000000003102', 246, k, k, 500.00),
    ]
    d1 = registro({1: '1', 18: '24600000000000003001', 38: seu(k, t1), 63: '87654321', 95: '0000000003101', 108: '7',
                   109: '06', 111: '151226', 176: valor(250), 254: valor(100000), 267: valor(1234), 386: '161226',
                   395: '000002'})
    d2 = registro({1: '1', 18: '24600000000000003001', 38: seu(k, 0), 95: '0000000999999', 109: '03', 111: '000000',
                   378: '0399  AG', 386: '310226', 395: '000003'})
    d3 = registro({1: '1', 38: seu(k, t2), 95: '0000000003102', 108: '7', 109: '16', 111: '161226', 378: '0499',
                   395: '000004'})
    d4 = curto({1: '1', 38: seu(k, t2), 95: '0000000003102', 109: '02', 111: '171226'}, 116)
    d5 = lixo()
    linhas = [cabecalho(), d1, d2, d3, d4, d5, trailer(7)]
    esperado = caso('abc_brasil', 246, k, preparo, [
        {'LINHA': 2, 'IDENTIFICACAO_EMPRESA': '24600000000000003001', 'CODIGO_EMPRESA_BANCO': None,
         'SEU_NUMERO': seu(k, t1), 'NOSSO_NUMERO': '0000000003101', 'NOSSO_NUMERO_CORRESPONDENTE': '87654321',
         'CARTEIRA_BANCO': 7, 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': 3051,
         'SEQUENCIAL_CONTA_ORIGINAL': k, 'CODIGO_OCORRENCIA': 6, 'DESCRICAO_OCORRENCIA': 'Liquidação normal',
         'DATA_MOVIMENTO': '15/12/2026', 'DATA_OPERACAO': '15/12/2026', 'DATA_CREDITO': '16/12/2026',
         'VALOR_DESPESA': 2.50, 'VALOR_PAGO': 1000.00, 'VALOR_ENCARGOS': 12.34, 'VALOR_TITULO': 1000.00,
         'VALOR_BRUTO': 1000.00, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1, 'OBS_IMPORTACAO': None,
         'NUMERO_TITULO': '24601-1', 'NUMERO_CONTA_CORRENTE': '24651'},
        {'LINHA': 3, 'SEU_NUMERO': seu(k, 0), 'NOSSO_NUMERO': '0000000999999', 'CARTEIRA_BANCO': 0,
         'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'SEQUENCIAL_CONTA_ORIGINAL': k,
         'CODIGO_OCORRENCIA': 3, 'DESCRICAO_OCORRENCIA': 'Entrada rejeitada', 'DATA_MOVIMENTO': None,
         'DATA_OPERACAO': None, 'DATA_CREDITO': None, 'VALOR_ENCARGOS': 0,
         'MOTIVO_REJEICAO': CEP + ', Movto não permitido para título À Vista/De Apresentação',
         'EXECUTA_MOV_BANCARIO': 0, 'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': t2, 'SEQUENCIAL_CONTA_CORRENTE': 3051,
         'SEQUENCIAL_CONTA_ORIGINAL': k, 'CODIGO_OCORRENCIA': 16, 'DATA_MOVIMENTO': '16/12/2026',
         'MOTIVO_REJEICAO': 'Data de vencimento não numérica ou inválida, Ocorrência desconhecida na remessa',
         'EXECUTA_MOV_BANCARIO': 0},
        # A line that ends at 116 still gives its row: the rest is empty.
        {'LINHA': 0, 'NOSSO_NUMERO': '0000000003102', 'SEQUENCIAL_TITULO_RECEBER': t2,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 2, 'DESCRICAO_OCORRENCIA': 'Entrada confirmada',
         'DATA_MOVIMENTO': '17/12/2026', 'DATA_CREDITO': None, 'VALOR_PAGO': 0, 'VALOR_ENCARGOS': 0,
         'CARTEIRA_BANCO': 0, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 0},
        esperado_lixo(d5, 38, 25, 95, 13, SEQUENCIAL_CONTA_CORRENTE=0, SEQUENCIAL_CONTA_ORIGINAL=0,
                      IDENTIFICACAO_EMPRESA=trecho(d5, 18, 20), NOSSO_NUMERO_CORRESPONDENTE=trecho(d5, 63, 8),
                      CARTEIRA_BANCO=0, VALOR_ENCARGOS=0, OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava('abc_brasil', 'ABC151226.RET', linhas, esperado)


def correspondente_autbank():
    # The return's bank is the correspondent (ABC Brasil here): every lookup
    # and the file check take it; occurrences 6 and 8 settle.
    n, k = 2, 3002
    t1, t2 = chave_titulo(n, 1), chave_titulo(n, 2)
    preparo = [banco(246, 'Banco ABC Brasil S.A.', 'ABC'), instrucoes(246)] + cadastro(
        n, 246, 24602, '24600000000000003002') + [
        titulo(t1, '24602-1', '03201001', 246, k, k, 800.00),
        titulo(t2, '24602-2', '03201002', 246, k, k, 300.00),
    ]
    d1 = registro({1: '1', 18: '24600000000000003002', 38: seu(k, t1), 63: '03201001', 109: '08', 111: '181226',
                   176: valor(150), 254: valor(80000), 267: valor(500), 386: '191226', 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, t2), 63: '03201002', 109: '15', 111: '181226', 378: '0506', 386: '000000',
                   395: '000003'})
    d3 = registro({1: '1', 38: seu(k, 0), 63: '09999999', 109: '06', 111: '181226', 386: 'AB1226', 395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('correspondente_autbank', 246, k, preparo, [
        {'LINHA': 2, 'IDENTIFICACAO_EMPRESA': '24600000000000003002', 'CODIGO_EMPRESA_BANCO': None,
         'NOSSO_NUMERO': '03201001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'SEQUENCIAL_CONTA_ORIGINAL': k, 'CODIGO_OCORRENCIA': 8, 'DATA_MOVIMENTO': '18/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '19/12/2026', 'VALOR_DESPESA': 1.50, 'VALOR_PAGO': 800.00,
         'VALOR_ENCARGOS': 5.00, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        # Occurrence 15 settles at the bank but is not in the routine's list.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': t2, 'CODIGO_OCORRENCIA': 15,
         'DESCRICAO_OCORRENCIA': 'Liquidação em cartório', 'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'Solicitação de baixa para título já baixado ou liquidado, '
                            'Solicitação de baixa para título não registrado no sistema',
         'EXECUTA_MOV_BANCARIO': 0},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6,
         'DATA_CREDITO': None, 'EXECUTA_MOV_BANCARIO': 1, 'OBS_IMPORTACAO': NAO_ENCONTRADO},
    ])
    grava('correspondente_autbank', 'ABC181226.RET', linhas, esperado)


# ---------------------------------------------------------------------------
# Daycoval (707): company code 18-37, credit date = the occurrence date.

def daycoval():
    n, k = 3, 3003
    t1 = chave_titulo(n, 1)
    preparo = [banco(707, 'Banco Daycoval S.A.', 'DAY'), instrucoes(707)] + cadastro(
        n, 707, 70703, '70700000000000003003', '7073003') + [
        titulo(t1, '70703-1', '03301001', 707, k, k, 450.00)]
    d1 = registro({1: '1', 18: '00000000000007073003', 38: seu(k, t1), 63: '03301001', 109: '06', 111: '201226',
                   176: valor(300), 254: valor(45000), 296: '221226', 386: '221226', 395: '000002'})
    d2 = registro({1: '1', 18: '00000000000007073003', 38: seu(0, 0), 63: '03309999', 109: '03', 111: '201226',
                   378: '030799', 395: '000003'})
    d3 = registro({1: '1', 38: seu(k, t1), 63: '03301001', 109: '16', 111: '301126', 378: '20224099',
                   395: '000004'})
    d4 = lixo()
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('daycoval', 707, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': 7073003, 'NOSSO_NUMERO': '03301001', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '20/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '20/12/2026', 'VALOR_DESPESA': 3.00, 'VALOR_PAGO': 450.00,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1, 'VALOR_TITULO': 450.00},
        # No account key in the record: the account is found by its company code.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'SEQUENCIAL_CONTA_ORIGINAL': k,
         'CODIGO_OCORRENCIA': 3,
         'MOTIVO_REJEICAO': 'CEP inválido - não temos cobrador - Cobrador não Localizado, '
                            'Valor do título é menor ou igual a zero',
         'DATA_CREDITO': '20/12/2026', 'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 4, 'CODIGO_OCORRENCIA': 16, 'DATA_MOVIMENTO': '30/11/2026', 'DATA_CREDITO': '30/11/2026',
         'MOTIVO_REJEICAO': 'Campo livre informado, Título baixada ou liquidado, '
                            'Instrução recusada - cobrança vinculada / caucionada, Ocorrência desconhecida na remessa',
         'EXECUTA_MOV_BANCARIO': 0},
        esperado_lixo(d4, 38, 25, 63, 8, CODIGO_EMPRESA_BANCO=0, SEQUENCIAL_CONTA_CORRENTE=0,
                      OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava('daycoval', 'DAY201226.RET', linhas, esperado)


def daycoval_102018():
    n, k = 4, 3004
    t1, t2 = chave_titulo(n, 1), chave_titulo(n, 2)
    preparo = [banco(707, 'Banco Daycoval S.A.', 'DAY'), instrucoes(707)] + cadastro(
        n, 707, 70704, '70700000000000003004', '7073004') + [
        titulo(t1, '70704-1', '0000003401001', 707, k, k, 620.00),
        titulo(t2, '70704-2', '0000003401002', 707, k, k, 620.00)]
    d1 = registro({1: '1', 18: '00000000000007073004', 38: seu(k, t1), 63: '55501001', 95: '0000003401001',
                   109: '06', 111: '211226', 176: valor(275), 254: valor(62000), 386: '231226', 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, t2), 63: '55501002', 95: '0000003401002', 109: '15', 111: '310226',
                   378: '0608', 395: '000003'})
    linhas = [cabecalho(), d1, d2, trailer(4)]
    esperado = caso('daycoval_102018', 707, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': 7073004, 'NOSSO_NUMERO': '0000003401001',
         'NOSSO_NUMERO_CORRESPONDENTE': '55501001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '21/12/2026', 'DATA_OPERACAO': '21/12/2026',
         'DATA_CREDITO': '21/12/2026', 'VALOR_DESPESA': 2.75, 'VALOR_PAGO': 620.00, 'MOTIVO_REJEICAO': '',
         'EXECUTA_MOV_BANCARIO': 1},
        # An impossible occurrence date leaves the three dates null.
        {'LINHA': 3, 'NOSSO_NUMERO': '0000003401002', 'NOSSO_NUMERO_CORRESPONDENTE': '55501002',
         'SEQUENCIAL_TITULO_RECEBER': t2, 'CODIGO_OCORRENCIA': 15, 'DATA_MOVIMENTO': None, 'DATA_OPERACAO': None,
         'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'Solicitação de baixa para título não registrado no sistema, '
                            'Solicitação de baixa para título em float',
         'EXECUTA_MOV_BANCARIO': 1},
    ])
    grava('daycoval_102018', 'DAY211226.RET', linhas, esperado)


# ---------------------------------------------------------------------------
# Fibra (224).

def fibra():
    n, k = 5, 3005
    t1 = chave_titulo(n, 1)
    preparo = [banco(224, 'Banco Fibra S.A.', 'FIB'), instrucoes(224)] + cadastro(
        n, 224, 22405, '224000003005') + [titulo(t1, '22405-1', '03501001', 224, k, k, 990.00)]
    d1 = registro({1: '1', 18: '224000003005', 38: seu(k, t1), 63: '03501001', 109: '06', 111: '141226',
                   176: valor(100), 254: valor(99000), 296: '151226', 386: '999999', 395: '000002'})
    d2 = registro({1: '1', 18: '224000003005', 38: seu(0, 0), 63: '03599999', 109: '03', 111: '141226',
                   302: '01  1299  04', 296: '000000', 395: '000003'})
    d3 = registro({1: '1', 38: seu(k, t1), 63: '03501001', 109: '17', 111: '141226', 302: '0281', 395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('fibra', 224, k, preparo, [
        {'LINHA': 2, 'IDENTIFICACAO_EMPRESA': '224000003005', 'CODIGO_EMPRESA_BANCO': None,
         'NOSSO_NUMERO': '03501001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '14/12/2026', 'DATA_OPERACAO': None,
         'DATA_CREDITO': '15/12/2026', 'VALOR_DESPESA': 1.00, 'VALOR_PAGO': 990.00, 'MOTIVO_REJEICAO': '',
         'EXECUTA_MOV_BANCARIO': 1},
        # Account by the identification 18-29; the unknown code 99 adds nothing.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 3,
         'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'CARTEIRA INVÁLIDA, CEP IRREGULAR, CÓDIGO OCORRÊNCIA INVÁLIDA',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        # Liquidação após baixa (17) settles at the bank; its section has the change rejections.
        {'LINHA': 4, 'CODIGO_OCORRENCIA': 17, 'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO, '
                            'ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO',
         'EXECUTA_MOV_BANCARIO': 1},
    ])
    grava('fibra', 'FIB141226.RET', linhas, esperado)


def fibrav3(nome, n, arquivo):
    k = 3000 + n
    t1 = chave_titulo(n, 1)
    ident = '2240000000000000%04d' % k
    preparo = [banco(224, 'Banco Fibra S.A.', 'FIB'), instrucoes(224)] + cadastro(n, 224, 22400 + n, ident) + [
        conta(3050 + n, k, 22450 + n, '22400000000000009%03d' % n),
        roteia(k, 4, 3050 + n),
        titulo(t1, '224%02d-1' % n, '0%d601001' % n, 224, k, k, 720.00)]
    d1 = registro({1: '1', 18: ident, 38: seu(k, t1), 63: '0%d601001' % n, 108: '4', 109: '06', 111: '121226',
                   176: valor(199), 254: valor(72000), 386: '131226', 395: '000002'})
    d2 = registro({1: '1', 18: ident, 38: seu(k, 0), 63: '0%d699999' % n, 108: '4', 109: '03', 111: '121226',
                   378: '03G4ZZ', 386: '000000', 395: '000003'})
    d3 = registro({1: '1', 38: seu(k, t1), 63: '0%d601001' % n, 109: '16', 111: '121226', 378: '04', 395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso(nome, 224, k, preparo, [
        {'LINHA': 2, 'IDENTIFICACAO_EMPRESA': ident, 'CODIGO_EMPRESA_BANCO': None, 'CARTEIRA_BANCO': 4,
         'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': 3050 + n, 'SEQUENCIAL_CONTA_ORIGINAL': k,
         'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '12/12/2026', 'DATA_OPERACAO': '12/12/2026',
         'DATA_CREDITO': '13/12/2026', 'VALOR_DESPESA': 1.99, 'VALOR_PAGO': 720.00, 'MOTIVO_REJEICAO': '',
         'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'CARTEIRA_BANCO': 4, 'CODIGO_OCORRENCIA': 3,
         'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'CEP inválido – Não temos cobrador – Cobrador não Localizado, '
                            'Valor do título não permitido ',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        # No portfolio in 108: the account's own key, no routing.
        {'LINHA': 4, 'CARTEIRA_BANCO': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 16,
         'MOTIVO_REJEICAO': 'Data de vencimento não numérica ou inválida ', 'EXECUTA_MOV_BANCARIO': 0},
    ])
    grava(nome, arquivo, linhas, esperado)


# ---------------------------------------------------------------------------
# Sofisa (637): detail types 1, 7 and 8; identification kept as its number.

def sofisa(nome, n, tamanho_correspondente, arquivo):
    k = 3000 + n
    t1, t2 = chave_titulo(n, 1), chave_titulo(n, 2)
    preparo = [banco(637, 'Banco Sofisa S.A.', 'SOF'), instrucoes(637)] + cadastro(
        n, 637, 63700 + n, '637%d' % k) + [
        conta(3050 + n, k, 63750 + n, '637%d' % (3050 + n)),
        roteia(k, 2, 3050 + n),
        titulo(t1, '637%02d-1' % n, '0000000000%d01' % n, 637, k, k, 1500.00),
        titulo(t2, '637%02d-2' % n, '0000000000%d02' % n, 637, k, k, 1500.00)]
    corr = '12345678901'[:tamanho_correspondente]
    d1 = registro({1: '7', 18: '0000000000000637%d' % k, 38: seu(k, t1), 63: '12345678901',
                   95: '0000000000%d01' % n, 108: '2', 109: '06', 111: '091226', 176: valor(500), 254: valor(150000),
                   386: '101226', 395: '000002'})
    d2 = registro({1: '8', 38: seu(k, t2), 95: '0000000000%d02' % n, 109: '03', 111: '091226', 378: '4299  03',
                   395: '000003'})
    d3 = registro({1: '2', 38: seu(k, t1), 109: '06', 395: '000004'})
    d4 = lixo()
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso(nome, 637, k, preparo, [
        {'LINHA': 2, 'IDENTIFICACAO_EMPRESA': '637%d' % k, 'NOSSO_NUMERO_CORRESPONDENTE': corr,
         'NOSSO_NUMERO': '0000000000%d01' % n, 'CARTEIRA_BANCO': 2, 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': 3050 + n, 'SEQUENCIAL_CONTA_ORIGINAL': k, 'CODIGO_OCORRENCIA': 6,
         'DATA_MOVIMENTO': '09/12/2026', 'DATA_OPERACAO': '09/12/2026', 'DATA_CREDITO': '10/12/2026',
         'VALOR_DESPESA': 5.00, 'VALOR_PAGO': 1500.00, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        # Joined by the second rule: the unknown 99 leaves its separator; the
        # identification of blanks is the number 0.
        {'LINHA': 3, 'IDENTIFICACAO_EMPRESA': '0', 'SEQUENCIAL_TITULO_RECEBER': t2, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 3, 'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': JA_EXISTE + ' , , ' + CEP, 'EXECUTA_MOV_BANCARIO': 0},
        esperado_lixo(d4, 38, 25, 95, 13, IDENTIFICACAO_EMPRESA='0', SEQUENCIAL_CONTA_CORRENTE=0,
                      OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava(nome, arquivo, linhas, esperado)


# ---------------------------------------------------------------------------
# Indusval: file, account and settlement at 653 (Voiter), titles at 246; the
# title key is the number of 39-62, the account number that of the nosso
# número 63-82; one motive code at 334-335.

def indusval():
    n, k = 10, 3010
    t1, t2 = chave_titulo(n, 1), chave_titulo(n, 2)
    ident = '00000000000065303010'
    preparo = [banco(246, 'Banco ABC Brasil S.A.', 'ABC')] + cadastro(n, 653, 65310, '65303010') + [
        titulo(t1, '65310-1', '4001', 246, k, k, 700.00),
        titulo(t2, '65310-2', '4002', 246, k, k, 700.00)]
    d1 = registro({1: '1', 18: ident, 39: '%024d' % t1, 63: '00000000000000004001', 109: '06', 111: '151226',
                   176: valor(300), 254: valor(70000), 315: '161226', 334: '51', 395: '000002'})
    d2 = registro({1: '1', 18: ident, 63: '00000000000000004002', 109: '03', 111: '000000', 315: '000000',
                   334: '55', 395: '000003'})
    d3 = registro({1: '1', 18: ident, 63: '00000000000000009999', 109: '02', 111: '151226', 334: '99',
                   395: '000004'})
    d4 = lixo()
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('indusval', 653, k, preparo, [
        {'LINHA': 2, 'IDENTIFICACAO_EMPRESA': ident, 'CODIGO_EMPRESA_BANCO': None, 'SEU_NUMERO': '0' * 20 + '4001',
         'NOSSO_NUMERO': '00000000000000004001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'SEQUENCIAL_CONTA_ORIGINAL': k, 'CODIGO_OCORRENCIA': 6, 'DESCRICAO_OCORRENCIA': 'Liquidação normal',
         'DATA_MOVIMENTO': '15/12/2026', 'DATA_OPERACAO': None, 'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 3.00,
         'VALOR_PAGO': 700.00, 'VALOR_TITULO': 700.00, 'MOTIVO_REJEICAO': 'Ocorrencia Aceita',
         'EXECUTA_MOV_BANCARIO': 1, 'OBS_IMPORTACAO': None},
        # Found by its nosso número at bank 246; the account by the identification.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': t2, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 3,
         'DATA_MOVIMENTO': None, 'DATA_CREDITO': None, 'MOTIVO_REJEICAO': 'CEP Irregular',
         'EXECUTA_MOV_BANCARIO': 0},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 2,
         'DATA_CREDITO': None, 'MOTIVO_REJEICAO': '', 'OBS_IMPORTACAO': NAO_ENCONTRADO},
        esperado_lixo(d4, 38, 25, 63, 20, IDENTIFICACAO_EMPRESA=trecho(d4, 18, 20), SEQUENCIAL_CONTA_CORRENTE=0,
                      OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava('indusval', 'VO151226.RET', linhas, esperado)


# ---------------------------------------------------------------------------
# Citibank (745): details 1, 7 and 8; the title key is stored as it is; the
# pledged rule for the credit date; motives by occurrence, second rule.

def citibank():
    n, k, k2 = 11, 3011, 3061
    t1 = chave_titulo(n, 1)
    preparo = [banco(745, 'Banco Citibank S.A.', 'CIT'), instrucoes(745)] + cadastro(n, 745, 74511, '7453011') + [
        conta(k2, k, 74561, '7453061', caucionada=1),
        titulo(t1, '74511-1', '000000410101', 745, k, k, 560.00)]
    d1 = registro({1: '7', 18: '00000000000007453011', 38: seu(k, t1), 65: '000000410101', 109: '06',
                   111: '151226', 176: valor(100), 189: valor(50), 254: valor(56000), 296: '161226', 302: '0201',
                   395: '000002'})
    d2 = registro({1: '8', 38: seu(k2, 999999), 65: '000000999999', 109: '17', 111: '171226', 296: '181226',
                   302: '0999  52', 395: '000003'})
    d3 = registro({1: '1', 38: seu(k, 0), 109: '02', 111: '310226', 296: '000000', 395: '000004'})
    d4 = registro({1: '2', 38: seu(k, t1), 109: '06', 395: '000005'})
    d5 = lixo()
    linhas = [cabecalho(), d1, d2, d3, d4, d5, trailer(7)]
    esperado = caso('citibank', 745, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': 7453011, 'SEU_NUMERO': seu(k, t1), 'NOSSO_NUMERO': '000000410101',
         'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6,
         'DATA_MOVIMENTO': '15/12/2026', 'DATA_OPERACAO': None, 'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 1.50,
         'VALOR_PAGO': 560.00, 'VALOR_TITULO': 560.00, 'MOTIVO_REJEICAO': 'Por conta, Por saldo',
         'EXECUTA_MOV_BANCARIO': 1, 'OBS_IMPORTACAO': None},
        # The key of the file is kept though no title has it; pledged account:
        # credited on the occurrence date.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 999999, 'SEQUENCIAL_CONTA_CORRENTE': k2, 'CODIGO_OCORRENCIA': 17,
         'DATA_MOVIMENTO': '17/12/2026', 'DATA_CREDITO': '17/12/2026',
         'MOTIVO_REJEICAO': 'Nosso Número duplicado, , Id.de trailler diferente de 9', 'EXECUTA_MOV_BANCARIO': 1,
         'OBS_IMPORTACAO': 'Chave Tít(999999) não encontrado!'},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 2,
         'DATA_MOVIMENTO': None, 'DATA_CREDITO': None, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 0},
        esperado_lixo(d5, 38, 25, 65, 12, CODIGO_EMPRESA_BANCO=0, SEQUENCIAL_CONTA_CORRENTE=0,
                      OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava('citibank', 'CIT151226.RET', linhas, esperado)


def unibanco():
    n, k = 12, 3012
    t1 = chave_titulo(n, 1)
    preparo = [banco(409, 'Unibanco S.A.', 'UNI'), instrucoes(409)] + cadastro(n, 409, 40912, '40903012') + [
        titulo(t1, '40912-1', '0000420101', 409, k, k, 420.00)]
    d1 = registro({1: '1', 18: '00040903012', 38: seu(k, t1), 63: '0000420101', 109: '06', 111: '151226',
                   176: valor(200), 189: valor(100), 254: valor(42000), 296: '181226', 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, 0), 63: '0000999999', 109: '03', 111: '161226', 380: '0501', 395: '000003'})
    d3 = curto({1: '1', 38: seu(k, t1), 63: '0000420101', 109: '09', 111: '000000'}, 120)
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('unibanco', 409, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': None, 'NOSSO_NUMERO': '0000420101', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '15/12/2026', 'VALOR_DESPESA': 3.00, 'VALOR_PAGO': 420.00,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'CODIGO_OCORRENCIA': 3, 'DATA_CREDITO': '16/12/2026',
         'MOTIVO_REJEICAO': 'Tipo de transação / código do movimento inválido, ', 'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 0, 'SEQUENCIAL_TITULO_RECEBER': t1, 'CODIGO_OCORRENCIA': 9,
         'DESCRICAO_OCORRENCIA': 'Baixado automaticamente', 'DATA_MOVIMENTO': None, 'DATA_CREDITO': None,
         'VALOR_DESPESA': 0, 'VALOR_PAGO': 0, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 0},
    ])
    grava('unibanco', 'UNI151226.RET', linhas, esperado)


def pine():
    n, k, k2 = 13, 3013, 3063
    t1 = chave_titulo(n, 1)
    preparo = [banco(643, 'Banco Pine S.A.', 'PIN'), instrucoes(643)] + cadastro(n, 643, 64313, '6433013') + [
        conta(k2, k, 64363, '6433063', caucionada=1),
        titulo(t1, '64313-1', '00000000430101', 643, k, k, 430.00)]
    d1 = registro({1: '1', 18: '00000000000006433013', 38: seu(k, t1), 63: '00000000430101', 109: '06',
                   111: '151226', 117: 'NF-4301', 176: valor(999), 189: valor(250), 254: valor(43000), 302: '0608',
                   386: '161226', 395: '000002'})
    d2 = registro({1: '1', 38: seu(k2, 0), 63: '00000000999999', 109: '03', 111: '171226', 117: 'NF-9999',
                   302: '03  45', 386: '181226', 395: '000003'})
    d3 = lixo()
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('pine', 643, k, preparo, [
        {'LINHA': 2, 'SEU_NUMERO': 'NF-4301', 'NOSSO_NUMERO': '00000000430101', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 2.50, 'VALOR_PAGO': 430.00,
         'MOTIVO_REJEICAO': 'LIQUIDAÇÃO NORMAL, LIQUIDAÇÃO POR SALDO', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEU_NUMERO': 'NF-9999', 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k2,
         'CODIGO_OCORRENCIA': 3, 'DATA_CREDITO': '17/12/2026', 'MOTIVO_REJEICAO': 'TRANSAÇÃO REJEITADA, ',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        esperado_lixo(d3, 117, 10, 63, 14, SEQUENCIAL_CONTA_CORRENTE=0, OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava('pine', 'PIN151226.RET', linhas, esperado)


def rural():
    n, k = 14, 3014
    t1 = chave_titulo(n, 1)
    preparo = [banco(453, 'Banco Rural S.A.', 'RUR'), instrucoes(453)] + cadastro(n, 453, 45314, '4533014') + [
        titulo(t1, '45314-1', '4401001', 453, k, k, 330.00)]
    d1 = registro({1: '1', 18: '00000004533014', 38: seu(k, t1), 63: '4401001', 109: '06', 111: '151226',
                   176: valor(120), 254: valor(33000), 296: '161226', 334: '0' * 61, 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, 0), 63: '9999999', 109: '03', 111: '151226', 296: '000000',
                   334: '10001' + '0' * 56, 395: '000003'})
    # The discount date's two flags; 24 is no flag the bank lists.
    d3 = registro({1: '1', 38: seu(k, t1), 63: '4401001', 109: '03', 111: '151226',
                   334: '0' * 19 + '11001' + '0' * 37, 395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('rural', 453, k, preparo, [
        {'LINHA': 2, 'NOSSO_NUMERO': '4401001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026', 'DATA_CREDITO': '16/12/2026',
         'VALOR_DESPESA': 1.20, 'VALOR_PAGO': 330.00, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'CODIGO_OCORRENCIA': 3, 'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'CÓDIGO MOEDA INVÁLIDO, PROIBIDO PROTESTAR - TÍTULO NÃO VENCIDO',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': t1, 'CODIGO_OCORRENCIA': 3,
         'MOTIVO_REJEICAO': 'FALTA VENCIMENTO DESCONTO, DATA VENCIMENTO DESCONTO INVÁLIDA'},
    ])
    grava('rural', 'RUR151226.RET', linhas, esperado)


def hsbc():
    n, k = 15, 3015
    t1 = chave_titulo(n, 1)
    preparo = [banco(399, 'HSBC Bank Brasil S.A.', 'HS'), instrucoes(399)] + cadastro(n, 399, 399015, '3990015') + [
        titulo(t1, '39915-1', '00000450101', 399, k, k, 250.00)]
    d1 = registro({1: '1', 25: '00000399015', 38: seu(k, t1), 63: '00000450101', 109: '06', 111: '151226',
                   176: valor(180), 254: valor(25000), 296: '181226', 302: '16', 395: '000002'})
    # No account key: the account number of 25-35 finds it.
    d2 = registro({1: '1', 25: '00000399015', 38: seu(0, 0), 63: '99999999999', 109: '03', 111: '161226',
                   302: '01', 395: '000003'})
    d3 = lixo()
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('hsbc', 399, k, preparo, [
        {'LINHA': 2, 'NOSSO_NUMERO': '00000450101', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026', 'DATA_CREDITO': '15/12/2026',
         'VALOR_DESPESA': 1.80, 'VALOR_PAGO': 250.00, 'MOTIVO_REJEICAO': 'Outras irregularidades.',
         'EXECUTA_MOV_BANCARIO': 1},
        # The table answers under occurrence 6 only.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'SEQUENCIAL_CONTA_ORIGINAL': k,
         'CODIGO_OCORRENCIA': 3, 'DATA_CREDITO': '16/12/2026', 'MOTIVO_REJEICAO': '',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        esperado_lixo(d3, 38, 25, 63, 11, SEQUENCIAL_CONTA_CORRENTE=0, OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava('hsbc', 'HS151226.RET', linhas, esperado)


def flags(*posicoes, tamanho=77):
    return ''.join('1' if i in posicoes else '0' for i in range(1, tamanho + 1))


def banconordeste():
    n, k = 16, 3016
    t1 = chave_titulo(n, 1)
    preparo = [banco(4, 'Banco do Nordeste do Brasil S.A.', 'BNB'), instrucoes(4)] + cadastro(
        n, 4, 4016, '43016') + [titulo(t1, '00416-1', '46010001', 4, k, k, 610.00)]
    d1 = registro({1: '1', 24: '0004016', 38: seu(k, t1), 63: '46010001', 109: '06', 111: '151226',
                   176: valor(100), 189: valor(50), 254: valor(61000), 280: flags(), 296: '161226', 395: '000002'})
    # No account key: the account number of 24-30 finds it.
    d2 = registro({1: '1', 24: '0004016', 38: seu(0, 0), 63: '99999999', 109: '03', 111: '151226',
                   280: flags(1, 30), 296: '300226', 395: '000003'})
    d3 = registro({1: '1', 38: seu(k, t1), 63: '46010001', 109: '03', 111: '151226', 280: flags(32, 33),
                   395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('banconordeste', 4, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': None, 'NOSSO_NUMERO': '46010001', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 1.50, 'VALOR_PAGO': 610.00,
         # The credit date 296-301 lies within the flags (their positions 17-22):
         # its ones read as the codes 17 and 19.
         'MOTIVO_REJEICAO': 'Falta data de emissão, Código de aceite inválido', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 3,
         'DATA_CREDITO': None, 'MOTIVO_REJEICAO': 'Falta valor do IOC, Falta endereço',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': t1, 'CODIGO_OCORRENCIA': 3, 'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'Falta estado, Estado inválido'},
    ])
    grava('banconordeste', 'BNB151226.RET', linhas, esperado)


def banestes():
    # File and settlement at Banestes (21), titles and account at 604.
    n, k = 17, 3017
    t1 = chave_titulo(n, 1)
    preparo = [banco(21, 'Banestes S.A.', 'BAN'), instrucoes(21), banco(604, 'Banco Industrial do Brasil S.A.', 'IND'),
               ] + cadastro(n, 604, 60417, '6043017') + [titulo(t1, '60417-1', '47010001', 604, k, k, 870.00)]
    d1 = registro({1: '1', 38: seu(k, t1), 109: '06', 111: '151226', 127: '47010001', 176: valor(90),
                   254: valor(87000), 296: '181226', 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, 0), 109: '03', 111: '000000', 127: '99999999', 395: '000003'})
    linhas = [cabecalho(), d1, d2, trailer(4)]
    esperado = caso('banestes', 21, k, preparo, [
        {'LINHA': 2, 'NOSSO_NUMERO': '47010001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 6, 'DESCRICAO_OCORRENCIA': 'Liquidação normal', 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '15/12/2026', 'VALOR_DESPESA': 0.90, 'VALOR_PAGO': 870.00,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 3,
         'DATA_MOVIMENTO': None, 'DATA_CREDITO': None, 'MOTIVO_REJEICAO': CEP, 'OBS_IMPORTACAO': NAO_ENCONTRADO},
    ])
    grava('banestes', 'BAN151226.RET', linhas, esperado)


def paulista():
    # File and settlement at Banco Paulista (611), titles and account at 604;
    # own number 38-58: account key in 8 digits, title key in 13.
    n, k = 18, 3018
    t1 = chave_titulo(n, 1)
    preparo = [banco(611, 'Banco Paulista S.A.', 'PAU'), instrucoes(611),
               banco(604, 'Banco Industrial do Brasil S.A.', 'IND')] + cadastro(n, 604, 60418, '6043018') + [
        titulo(t1, '60418-1', '00000480101', 604, k, k, 910.00)]

    def seu_paulista(conta_, titulo_):
        return '%08d%013d' % (conta_, titulo_)

    d1 = registro({1: '1', 18: '00000006043018', 38: seu_paulista(k, t1), 59: '00000480101', 109: '06',
                   111: '151226', 176: valor(210), 254: valor(91000), 296: '161226', 395: '000002'})
    d2 = registro({1: '1', 38: seu_paulista(k, 0), 59: '99999999999', 109: '53', 111: '151226', 395: '000003'})
    d3 = registro({1: '1', 38: seu_paulista(k, t1), 59: '00000480101', 109: '04', 111: '151226', 395: '000004'})
    d4 = registro({1: '1', 38: seu_paulista(k, t1), 59: '00000480101', 109: '03', 111: '310226', 395: '000005'})
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('paulista', 611, k, preparo, [
        {'LINHA': 2, 'SEU_NUMERO': seu_paulista(k, t1), 'NOSSO_NUMERO': '00000480101',
         'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6,
         'DATA_MOVIMENTO': '15/12/2026', 'DATA_OPERACAO': '15/12/2026', 'DATA_CREDITO': '16/12/2026',
         'VALOR_DESPESA': 2.10, 'VALOR_PAGO': 910.00, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 53,
         'MOTIVO_REJEICAO': CEP, 'EXECUTA_MOV_BANCARIO': 0},
        # Below 50 only a rejected entry has a text.
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': t1, 'CODIGO_OCORRENCIA': 4, 'MOTIVO_REJEICAO': ''},
        {'LINHA': 5, 'CODIGO_OCORRENCIA': 3, 'DATA_MOVIMENTO': None, 'DATA_OPERACAO': None, 'MOTIVO_REJEICAO': CEP},
    ])
    grava('paulista', 'PAU151226.RET', linhas, esperado)


# ---------------------------------------------------------------------------
# Industrial do Brasil (604): its own nosso número 127-134 first, the
# correspondent's 63-72 when that finds no title; one motive code 87-88.

def industrial_brasil():
    n, k = 19, 3019
    t1, t2 = chave_titulo(n, 1), chave_titulo(n, 2)
    preparo = [banco(604, 'Banco Industrial do Brasil S.A.', 'IND'), instrucoes(604)] + cadastro(
        n, 604, 60419, '6043019') + [
        titulo(t1, '60419-1', '49010001', 604, k, k, 1100.00),
        titulo(t2, '60419-2', '4902000001', 604, k, k, 1200.00)]
    d1 = registro({1: '1', 18: '00000000000006043019', 38: seu(k, 0), 63: '4901999999', 109: '06', 111: '151226',
                   127: '49010001', 176: valor(330), 254: valor(110000), 386: '161226', 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, 0), 63: '4902000001', 87: 'DA', 109: '03', 111: '151226', 127: '99999999',
                   395: '000003'})
    d3 = registro({1: '1', 38: seu(k, 0), 63: '7777777777', 87: '42', 109: '03', 111: '151226', 127: '88888888',
                   395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('industrial_brasil', 604, k, preparo, [
        {'LINHA': 2, 'NOSSO_NUMERO': '49010001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026', 'DATA_OPERACAO': None,
         'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 3.30, 'VALOR_PAGO': 1100.00, 'VALOR_TITULO': 1100.00,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        # 127-134 finds nothing: the row carries 63-72 and the title found with it.
        {'LINHA': 3, 'NOSSO_NUMERO': '4902000001', 'SEQUENCIAL_TITULO_RECEBER': t2, 'CODIGO_OCORRENCIA': 3,
         'VALOR_TITULO': 1200.00,
         'MOTIVO_REJEICAO': 'Análise gerencial - Entrada de Título Descontado com limite cancelado'},
        {'LINHA': 4, 'NOSSO_NUMERO': '7777777777', 'SEQUENCIAL_TITULO_RECEBER': 0, 'CODIGO_OCORRENCIA': 3,
         'MOTIVO_REJEICAO': JA_EXISTE + ' ', 'OBS_IMPORTACAO': NAO_ENCONTRADO},
    ])
    grava('industrial_brasil', 'IND151226.RET', linhas, esperado)


def rendimento():
    n, k = 20, 3020
    t1 = chave_titulo(n, 1)
    ident = '0000000000000' + '633020' + '0'  # 31-36: the account number
    preparo = [banco(633, 'Banco Rendimento S.A.', 'REN'), instrucoes(633)] + cadastro(n, 633, 633020, '6333020') + [
        titulo(t1, '63320-1', '0000000500101', 633, k, k, 640.00)]
    d1 = registro({1: '1', 18: ident, 38: seu(k, t1), 95: '0000000500101', 109: '06', 111: '151226',
                   176: valor(100), 189: valor(25), 254: valor(64000), 386: '161226', 395: '000002'})
    d2 = registro({1: '1', 18: ident, 38: seu(0, 0), 95: '0000000999999', 109: '03', 111: '151226',
                   378: 'DM51EB99', 386: '000000', 395: '000003'})
    # The record's number runs to the end of the line: nine characters here.
    d3 = registro({1: '1', 38: seu(k, t1), 95: '0000000500101', 109: '02', 111: '151226', 395: '000004123'}, 403)
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('rendimento', 633, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': None, 'NOSSO_NUMERO': '0000000500101', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 1.25, 'VALOR_PAGO': 640.00,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        # No account key: the account number of 31-36 finds it.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 3,
         'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': 'Cliente sem Código de Flash cadastrado no cobrador, '
                            'Tipo/Número de Inscrição Sacador/Avalista Inválido, '
                            'HSBC não aceita endereço de sacado com mais de 38 caracteres, ',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 4123, 'SEQUENCIAL_TITULO_RECEBER': t1, 'CODIGO_OCORRENCIA': 2, 'DATA_CREDITO': None},
    ])
    grava('rendimento', 'REN151226.RET', linhas, esperado)


def prosper():
    n, k = 21, 3021
    t1 = chave_titulo(n, 1)
    preparo = [banco(638, 'Banco Prosper S.A.', 'PRO'), instrucoes(638)] + cadastro(
        n, 638, 63821, '6383021', '6383021') + [titulo(t1, '63821-1', '000000510101', 638, k, k, 150.00)]
    d1 = registro({1: '1', 18: '000006383021', 38: seu(k, t1), 63: '000000510101', 109: '06', 111: '151226',
                   176: valor(80), 254: valor(15000), 296: '181226', 395: '000002'})
    d2 = registro({1: '1', 18: '000006383021', 38: seu(0, 0), 63: '000000999999', 109: '03', 111: '161226',
                   378: '0102', 395: '000003'})
    d3 = registro({1: '1', 38: seu(k, t1), 63: '000000510101', 109: '16', 111: '000000', 378: '0102',
                   395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('prosper', 638, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': 6383021, 'NOSSO_NUMERO': '000000510101',
         'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6,
         'DATA_MOVIMENTO': '15/12/2026', 'DATA_CREDITO': '15/12/2026', 'VALOR_DESPESA': 0.80,
         'VALOR_PAGO': 150.00, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        # Account by the company code; every code of a rejected entry is a dash.
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 3,
         'DATA_CREDITO': '16/12/2026', 'MOTIVO_REJEICAO': '-, -', 'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 4, 'CODIGO_OCORRENCIA': 16, 'DATA_MOVIMENTO': None, 'DATA_CREDITO': None, 'MOTIVO_REJEICAO': ''},
    ])
    grava('prosper', 'PRO151226.RET', linhas, esperado)


def cruzeirodosul():
    n, k = 22, 3022
    t1 = chave_titulo(n, 1)
    preparo = [banco(229, 'Banco Cruzeiro do Sul S.A.', 'CZ'), instrucoes(229)] + cadastro(
        n, 229, 22922, '22903022') + [titulo(t1, '22922-1', '000000520101', 229, k, k, 380.00)]
    # 117-126 holds another number than the title the lookup finds: the
    # title's data are read for the title found.
    d1 = registro({1: '1', 21: '00000000022903022', 38: seu(k, t1), 63: '000000520101', 109: '06', 111: '151226',
                   117: '0000009999', 176: valor(140), 254: valor(38000), 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, t1), 63: '000000520101', 109: '09', 111: '161226', 117: '0000005201',
                   395: '000003'})
    d3 = registro({1: '1', 32: '22922', 38: seu(0, 0), 63: '000000999999', 109: '08', 111: '171226',
                   395: '000004'})
    linhas = [cabecalho(), d1, d2, d3, trailer(5)]
    esperado = caso('cruzeirodosul', 229, k, preparo, [
        {'LINHA': 2, 'SEU_NUMERO': '0000009999', 'NOSSO_NUMERO': '000000520101', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '15/12/2026', 'VALOR_DESPESA': 1.40, 'VALOR_PAGO': 380.00,
         'VALOR_TITULO': 380.00, 'NUMERO_TITULO': '22922-1', 'OBS_IMPORTACAO': None, 'MOTIVO_REJEICAO': '',
         'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEU_NUMERO': '0000005201', 'CODIGO_OCORRENCIA': 9, 'DATA_MOVIMENTO': '16/12/2026',
         'DATA_CREDITO': None, 'MOTIVO_REJEICAO': ''},
        # Account by the number of 32-36.
        {'LINHA': 4, 'SEU_NUMERO': '', 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 8, 'DATA_CREDITO': '17/12/2026', 'MOTIVO_REJEICAO': ''},
    ])
    grava('cruzeirodosul', 'CZ151226.RET', linhas, esperado)


def bic():
    n, k, k2 = 23, 3023, 3073
    t1 = chave_titulo(n, 1)
    preparo = [banco(320, 'Banco BIC S.A.', 'BIC'), instrucoes(320)] + cadastro(
        n, 320, 32023, '3203023', '3203023') + [
        conta(k2, k, 32073, '3203073', caucionada=1),
        titulo(t1, '32023-1', '53010001', 320, k, k, 275.00)]
    d1 = registro({1: '7', 18: '0003203023', 38: seu(k, t1), 109: '07', 111: '151226', 127: '53010001',
                   135: '15', 176: valor(100), 189: valor(60), 254: valor(27500), 293: '161226', 395: '000002'})
    d2 = registro({1: '8', 38: seu(k2, 0), 109: '15', 111: '171226', 127: '99999999', 135: '99', 293: '181226',
                   395: '000003'})
    d3 = registro({1: '1', 38: seu(k, t1), 109: '02', 111: '151226', 127: '53010001', 135: '77', 293: '000000',
                   395: '000004'})
    d4 = lixo()
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('bic', 320, k, preparo, [
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': 3203023, 'NOSSO_NUMERO': '53010001', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 7, 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 1.60, 'VALOR_PAGO': 275.00,
         'MOTIVO_REJEICAO': 'Título duplicado', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k2, 'CODIGO_OCORRENCIA': 15,
         'DATA_CREDITO': '17/12/2026', 'MOTIVO_REJEICAO': 'Título rejeitado pelo banco', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': t1, 'CODIGO_OCORRENCIA': 2, 'DATA_CREDITO': None,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 0},
        esperado_lixo(d4, 38, 25, 127, 8, CODIGO_EMPRESA_BANCO=0, SEQUENCIAL_CONTA_CORRENTE=0,
                      OBS_IMPORTACAO=NADA_ENCONTRADO),
    ])
    grava('bic', 'BIC151226.RET', linhas, esperado)


def kobold():
    # Itaú's files (341): account key 31-40, title key 41-55, own number
    # 139-148, discount 227-252, paid 253-265, one four-character code.
    n, k = 24, 3024
    t1 = chave_titulo(n, 1)
    preparo = cadastro(n, 341, 34124, '34103024') + [titulo(t1, '34124-1', '5401000001', 341, k, k, 505.00)]

    def kob(campos):
        base = {1: '1', 23: '34103024'}
        base.update(campos)
        return registro(base)

    d1 = kob({31: '%010d' % k, 41: '%015d' % t1, 63: '5401000001', 109: '06', 111: '151226', 139: 'DOC-5401',
              176: valor(999), 227: valor(300), 240: valor(200), 253: valor(50000), 279: '161226', 302: '0003',
              395: '000002'})
    d2 = kob({31: '%010d' % k, 63: '9999999999', 109: '10', 111: '151226', 227: valor(150), 240: valor(0),
              279: '000000', 302: '9999', 395: '000003'})
    d3 = kob({31: '%010d' % k, 41: '%015d' % t1, 63: '5401000001', 109: '66', 111: '151226', 302: '0002',
              395: '000004'})
    d4 = kob({31: '%010d' % k, 41: '%015d' % t1, 63: '5401000001', 109: '02', 111: '151226', 302: '0101',
              395: '000005'})
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('kobold', 341, k, preparo, [
        {'LINHA': 2, 'SEU_NUMERO': 'DOC-5401', 'NOSSO_NUMERO': '5401000001', 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 0, 'VALOR_PAGO': 500.00,
         'VALOR_DESCONTO': 5.00, 'VALOR_TITULO': 505.00, 'VALOR_BRUTO': 505.00,
         'MOTIVO_REJEICAO': '\tCódigo de ocorrência inválido', 'EXECUTA_MOV_BANCARIO': 1},
        # No title: the discount stays as the file gives it.
        {'LINHA': 3, 'SEU_NUMERO': '', 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 10, 'DATA_CREDITO': None, 'VALOR_DESCONTO': 1.50, 'VALOR_PAGO': 0,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1, 'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 4, 'CODIGO_OCORRENCIA': 66, 'MOTIVO_REJEICAO': 'Código do registro de detalhe inválido',
         'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 5, 'CODIGO_OCORRENCIA': 2, 'MOTIVO_REJEICAO': '\tCGC ou CPF inválido *',
         'EXECUTA_MOV_BANCARIO': 0},
    ])
    grava('kobold', 'IT151226.RET', linhas, esperado)


def votorantim():
    n, k, k2 = 25, 3025, 3075
    t1 = chave_titulo(n, 1)
    preparo = [banco(655, 'Banco Votorantim S.A.', 'VOT'), instrucoes(655)] + cadastro(n, 655, 65525, '6553025') + [
        conta(k2, k, 65575, '6553075', caucionada=1),
        titulo(t1, '65525-1', '5501000001', 655, k, k, 990.00)]
    # The occurrence is read from 101-102; 109-110 holds something else.
    d1 = registro({1: '1', 38: seu(k, t1), 63: '5501000001', 101: '02', 109: '06', 111: '151226',
                   176: valor(100), 189: valor(100), 296: '161226', 395: '000002'})
    d2 = registro({1: '1', 38: seu(k, t1), 63: '5501000001', 101: '25', 111: '151226', 367: '1313',
                   395: '000003'})
    d3 = registro({1: '1', 38: seu(k2, 0), 63: '9999999999', 101: '03', 111: '171226', 296: '181226',
                   367: '0307', 395: '000004'})
    d4 = registro({1: '1', 38: seu(k, t1), 63: '5501000001', 101: '06', 109: '02', 111: '151226', 254: valor(99000),
                   296: '161226', 395: '000005'})
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('votorantim', 655, k, preparo, [
        {'LINHA': 2, 'NOSSO_NUMERO': '5501000001', 'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k,
         'CODIGO_OCORRENCIA': 2, 'DESCRICAO_OCORRENCIA': 'Entrada confirmada', 'DATA_CREDITO': '16/12/2026',
         'VALOR_DESPESA': 2.00, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 0},
        {'LINHA': 3, 'CODIGO_OCORRENCIA': 25, 'MOTIVO_REJEICAO': 'SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA:',
         'EXECUTA_MOV_BANCARIO': 0},
        # Pledged account: credited on the occurrence date. The second pass
        # finds no four-character code and leaves its separator.
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': k2, 'CODIGO_OCORRENCIA': 3,
         'DATA_CREDITO': '17/12/2026',
         'MOTIVO_REJEICAO': 'NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO, '
                            'VALOR DO TÍTULO MAIOR QUE 10.000.000,00, ',
         'OBS_IMPORTACAO': NAO_ENCONTRADO},
        {'LINHA': 5, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_OCORRENCIA': 6,
         'DESCRICAO_OCORRENCIA': 'Liquidação normal', 'DATA_CREDITO': '16/12/2026', 'VALOR_PAGO': 990.00,
         'VALOR_TITULO': 990.00, 'EXECUTA_MOV_BANCARIO': 1},
    ])
    grava('votorantim', 'VOT151226.RET', linhas, esperado)


def trend_bank():
    # Bradesco's file names (237); the account found by its key alone
    # (31-40); the title key of 41-55 stored as it is; no expenses.
    n, k, k2 = 26, 3026, 3076
    t1 = chave_titulo(n, 1)
    preparo = cadastro(n, 237, 23726, '2373026') + [conta(k2, k, 23776, '2373076', caucionada=1),
                                                    titulo(t1, '23726-1', '5601000001', 237, k, k, 420.00)]

    def tb(conta_, titulo_, campos):
        base = {1: '1', 31: '%010d%015d' % (conta_, titulo_)}
        base.update(campos)
        return registro(base)

    d1 = tb(k, t1, {63: '5601000001', 109: '06', 111: '151226', 176: valor(999), 253: valor(42000),
                    279: '161226', 302: '0000', 395: '000002'})
    d2 = tb(k2, 999999, {63: '9999999999', 109: '03', 111: '171226', 279: '181226', 302: '0000', 395: '000003'})
    d3 = tb(k, t1, {63: '5601000001', 109: '15', 111: '151226', 302: '0002', 395: '000004'})
    d4 = tb(k, t1, {63: '5601000001', 109: '27', 111: '151226', 302: '9013', 395: '000005'})
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('trend_bank', 237, k, preparo, [
        {'LINHA': 2, 'SEU_NUMERO': '%010d%015d' % (k, t1), 'NOSSO_NUMERO': '5601000001',
         'SEQUENCIAL_TITULO_RECEBER': t1, 'SEQUENCIAL_CONTA_CORRENTE': k, 'CODIGO_EMPRESA_BANCO': None,
         'CODIGO_OCORRENCIA': 6, 'DATA_MOVIMENTO': '15/12/2026', 'DATA_OPERACAO': None,
         'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 0, 'VALOR_PAGO': 420.00, 'VALOR_TITULO': 420.00,
         'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'SEQUENCIAL_TITULO_RECEBER': 999999, 'SEQUENCIAL_CONTA_CORRENTE': k2, 'CODIGO_OCORRENCIA': 3,
         'DATA_CREDITO': '17/12/2026', 'MOTIVO_REJEICAO': 'Instrução Aprovada', 'EXECUTA_MOV_BANCARIO': 0,
         'OBS_IMPORTACAO': 'Chave Tít(999999) não encontrado!'},
        {'LINHA': 4, 'CODIGO_OCORRENCIA': 15, 'MOTIVO_REJEICAO': '', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 5, 'CODIGO_OCORRENCIA': 27, 'MOTIVO_REJEICAO': 'Título já existente com o código informado',
         'EXECUTA_MOV_BANCARIO': 0},
    ])
    grava('trend_bank', 'CB151226.RET', linhas, esperado)


def creditpartners():
    # Bradesco's file names (237), titles of 341 by the identifier 189-197 or
    # the nosso número 63-79; no account lookup.
    n, k = 27, 3027
    t1, t2 = chave_titulo(n, 1), chave_titulo(n, 2)
    preparo = cadastro(n, 237, 23727, '2373027') + [
        titulo(t1, '34127-1', '5701000001', 341, k, k, 760.00, identificador='987654321'),
        titulo(t2, '34127-2', '270002', 341, k, k, 760.00)]

    def cp(campos):
        base = {1: '1', 24: '000027', 38: seu(k, 0)}
        base.update(campos)
        return registro(base)

    d1 = cp({63: '00000005701000001', 109: '05', 111: '151226', 117: '5701/A', 147: '201226', 176: valor(999),
             189: '987654321', 241: valor(1234), 254: valor(76000), 296: '161226', 378: '62', 395: '000002'})
    d2 = cp({63: '00000000000270002', 109: '42', 111: '151226', 189: '000000000', 378: '5659', 395: '000003'})
    d3 = cp({63: '00000000000999999', 109: '03', 111: '151226', 117: 'X-1', 147: '201226', 189: '111111111',
             241: valor(500), 296: '000000', 378: '0161', 395: '000004'})
    d4 = cp({63: '00000005701000001', 109: '36', 111: '151226', 189: '987654321', 395: '000005'})
    linhas = [cabecalho(), d1, d2, d3, d4, trailer(6)]
    esperado = caso('creditpartners', 237, k, preparo, [
        # The title's due date replaces the file's when the title data are read;
        # no occurrence code 5 for the bank: no further title data.
        {'LINHA': 2, 'CODIGO_EMPRESA_BANCO': 27, 'NOSSO_NUMERO': '00000005701000001',
         'IDENTIFICADOR_TITULO_BANCO': 987654321, 'SEQUENCIAL_TITULO_RECEBER': t1,
         'SEQUENCIAL_CONTA_CORRENTE': None, 'SEQUENCIAL_CONTA_ORIGINAL': None, 'CODIGO_OCORRENCIA': 5,
         'NUMERO_TITULO': '5701/A', 'DATA_VENCIMENTO': '31/12/2026', 'DATA_MOVIMENTO': '15/12/2026',
         'DATA_OPERACAO': None, 'DATA_CREDITO': '16/12/2026', 'VALOR_DESPESA': 0, 'VALOR_PAGO': 760.00,
         'VALOR_DESCONTO': 12.34, 'MOTIVO_REJEICAO': 'Baixa por ter sido Recomprado', 'EXECUTA_MOV_BANCARIO': 1},
        {'LINHA': 3, 'IDENTIFICADOR_TITULO_BANCO': 0, 'SEQUENCIAL_TITULO_RECEBER': t2,
         'SEQUENCIAL_CONTA_CORRENTE': None, 'CODIGO_OCORRENCIA': 42,
         'MOTIVO_REJEICAO': 'Título Indevido, Problemas na Entrega do Boleto', 'EXECUTA_MOV_BANCARIO': 0},
        {'LINHA': 4, 'SEQUENCIAL_TITULO_RECEBER': 0, 'SEQUENCIAL_CONTA_CORRENTE': None, 'CODIGO_OCORRENCIA': 3,
         'NUMERO_TITULO': 'X-1', 'DATA_CREDITO': None, 'VALOR_DESCONTO': 5.00,
         'MOTIVO_REJEICAO': 'CEP Inválido, CEP sem Suporte para Protesto', 'EXECUTA_MOV_BANCARIO': 0,
         'OBS_IMPORTACAO': NADA_ENCONTRADO},
        {'LINHA': 5, 'SEQUENCIAL_TITULO_RECEBER': t1, 'CODIGO_OCORRENCIA': 36, 'EXECUTA_MOV_BANCARIO': 1},
    ])
    grava('creditpartners', 'CB161226.RET', linhas, esperado)


abc_brasil()
correspondente_autbank()
daycoval()
daycoval_102018()
fibra()
fibrav3('fibrav3', 6, 'FIB121226.RET')
fibrav3('fibrav4', 7, 'FIB131226.RET')
sofisa('sofisa', 8, 8, 'SOF091226.RET')
sofisa('sofisa_v2', 9, 11, 'SOF101226.RET')
indusval()
citibank()
unibanco()
pine()
rural()
hsbc()
banconordeste()
banestes()
paulista()
industrial_brasil()
rendimento()
prosper()
cruzeirodosul()
bic()
kobold()
votorantim()
trend_bank()
creditpartners()
print('ok')
