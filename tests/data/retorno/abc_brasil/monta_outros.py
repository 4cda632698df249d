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

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.join(AQUI, '..')


def registro(campos, largura=400):
    r = [' '] * largura
    for pos, texto in campos.items():
        for i, c in enumerate(texto):
            r[pos - 1 + i] = c
    return ''.join(r)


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
        assert len(l) <= 400, len(l)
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
    return ("INSERT INTO ZELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, NOME, CIDADE, UF) "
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


abc_brasil()
correspondente_autbank()
daycoval()
daycoval_102018()
fibra()
fibrav3('fibrav3', 6, 'FIB121226.RET')
fibrav3('fibrav4', 7, 'FIB131226.RET')
sofisa('sofisa', 8, 8, 'SOF091226.RET')
sofisa('sofisa_v2', 9, 11, 'SOF101226.RET')
print('ok')
