#!/usr/bin/env python3
# Writes the Caixa (bank 104) CNAB 400 return fixtures of both importers from
# the record positions: header record "0" with the account number at 6-10
# (caixa) or 31-37 (caixav2); detail record "1" with the company identification
# at 22-27 (caixa) or 21-27 (caixav2), nosso número 57-73, motive 80-82,
# occurrence 109-110, occurrence date 111-116, document number 117-126,
# expenses 176-188, discount 241-253, amount paid 254-266, credit date 294-299,
# record number 395-400. Run once; the expected rows beside each file are
# written by hand.
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registro_fixo import registro  # noqa: E402




def cabecalho(v2, conta, seq=1):
    pos = 31 if v2 else 6
    return registro({1: '0', pos: conta, 77: '104C ECON FEDERAL', 395: '%06d' % seq})


def detalhe(v2, ident, nosso, motivo, ocorrencia, data, documento, despesa, desconto, pago, credito, seq):
    return registro({1: '1', (21 if v2 else 22): ident, 57: nosso, 80: motivo, 109: ocorrencia, 111: data,
                     117: documento, 176: '%013d' % despesa, 241: '%013d' % desconto, 254: '%013d' % pago,
                     294: credito, 395: '%06d' % seq})


def trailer(seq):
    return registro({1: '9', 395: '%06d' % seq})


def curta(v2, ident):
    # Ends after the document number: no amounts, no credit date, no record number.
    return detalhe(v2, ident, '00000000000001501', '   ', '06', '171226', '0000000015', 0, 0, 0, '', 0)[:126]


def letras():
    a = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'
    return '1' + (a * 16)[:399]


def grava(nome, linhas):
    for l in linhas:
        assert len(l) <= 400, len(l)
    with open(os.path.join(AQUI, '..', nome), 'wb') as f:
        f.write(b''.join(l.encode('cp1252') + b'\r\n' for l in linhas))


# caixa: one header, account 1234 (account 5 of the demonstration data). The
# details after the first are found by the account key carried from the one
# before, whatever identification they carry.
grava('caixa/CX151226.RET', [
    cabecalho(False, '01234'),
    detalhe(False, '654321', '00000000000001501', '   ', '06', '151226', '0000000015', 250, 0, 87000, '161226', 2),
    detalhe(False, '000000', '00000000000001502', '001', '03', '000000', '0000000016', 0, 0, 0, '000000', 3),
    detalhe(False, '000000', '00000000000099999', '099', '06', '310226', '0000000099', 0, 500, 10000, '      ', 4),
    detalhe(False, '000000', '00000000000001502', ' 01', '02', '161226', '0000000016', 0, 0, 0, '000000', 5),
    curta(False, '000000'),
    letras(),
    trailer(8),
])

# caixa without a header: the account number is 0; the first detail's
# identification is unknown, the second's is the account's, the third is found
# by the key the second was found with.
grava('caixa/CX161226.RET', [
    detalhe(False, '999999', '00000000000001501', '   ', '02', '161226', '0000000015', 0, 0, 0, '000000', 1),
    detalhe(False, '654321', '00000000000001501', '   ', '02', '161226', '0000000015', 0, 0, 0, '000000', 2),
    detalhe(False, '000001', '00000000000001502', '084', '03', '161226', '0000000016', 0, 0, 0, '000000', 3),
    trailer(4),
])

# caixav2: a first header with an unknown account, the details (identification
# unknown), then a second header with account 1234: the last header wins for
# every detail.
grava('caixav2/CX171226.RET', [
    cabecalho(True, '0009999'),
    detalhe(True, '9999999', '00000000000001502', '   ', '06', '171226', '0000000016', 180, 1000, 190000, '181226', 2),
    detalhe(True, '9999999', '00000000000001501', '001', '02', '000000', '0000000015', 0, 0, 0, '000000', 3),
    detalhe(True, '9999999', '00000000000099999', '099', '06', '310226', '0000000099', 0, 500, 10000, '      ', 4),
    detalhe(True, '9999999', '00000000000001501', ' 01', '02', '161226', '0000000015', 0, 0, 0, '000000', 5),
    curta(True, '9999999'),
    letras(),
    cabecalho(True, '0001234', 8),
    trailer(9),
])
print('ok')
