#!/usr/bin/env python3
# Writes the Sicredi CNAB 400 return fixtures from the positions of the bank's
# records (detail: nosso número 48-62, occurrence 109-110, occurrence date
# 111-116, own number 117-126, due date 147-152, title value 153-165, tariff
# 176-188, discount 241-253, amount received 254-266, motives 319-328, credit
# date 329-336 as YYYYMMDD, sequence 395-400; trailer: beneficiary code 6-10).
# Run once; the expected rows beside each file are written by hand.
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registro_fixo import registro  # noqa: E402




def cabecalho(beneficiario, data):
    return registro({1: '02RETORNO01COBRANCA', 27: beneficiario, 32: '11222333000181', 77: '748SICREDI',
                     95: data, 111: '0000001', 395: '000001'})


def detalhe(seq, nosso, ocorrencia, data, seu, tarifa=0, desconto=0, recebido=0, motivos='', credito='',
            vencimento='201226', valor=0):
    return registro({1: '1', 14: 'A', 15: 'A', 48: nosso, 109: ocorrencia, 111: data, 117: seu,
                     147: vencimento, 153: '%013d' % valor, 176: '%013d' % tarifa, 241: '%013d' % desconto,
                     254: '%013d' % recebido, 319: motivos, 329: credito, 395: seq})


def trailer(beneficiario, seq):
    return registro({1: '92748', 6: beneficiario, 395: seq})


def escreve(nome, linhas):
    with open(os.path.join(AQUI, nome), 'w', newline='') as f:
        for l in linhas:
            f.write(l + '\r\n')


ALFABETO = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'

escreve('12345F15.CRT', [
    cabecalho('12345', '20261215'),
    # Title 19 settled; the bank kept its tariff out of the amount received.
    detalhe('000002', '262000197', '06', '151226', '0000000019', tarifa=190, recebido=21310,
            credito='20261216', valor=21500),
    # The tariff debit of the same settlement.
    detalhe('000003', '262000197', '28', '151226', '0000000019', tarifa=190, credito='20261216', valor=21500),
    # Title 20 entered: no occurrence date, no credit date.
    detalhe('000004', '262000205', '02', '000000', '0000000020', desconto=1000, motivos='A ',
            vencimento='200127', valor=134000),
    # Unknown title of the account, rejected; no such occurrence date.
    detalhe('000005', '269999995', '03', '310299', '0000000099', desconto=550, motivos='A1B4',
            credito='20240315', valor=5000),
    # Title 20 again, found only by the first eight characters of its nosso número.
    detalhe('000006', '262000205', '06', '161226', '10261-1', tarifa=200, recebido=133800, credito='20261217',
            vencimento='200127', valor=134000),
    # Title 19 paid late and more than its value; an unknown motive between two known ones.
    detalhe('000007', '262000197', '06', '211226', '0000000019', recebido=22000, motivos='H5ZZA8',
            credito='00000000', valor=21500),
    # A line cut short after the own number.
    registro({1: '1', 48: '262000197', 109: '09', 111: '151226', 117: '0000000019'}, 126),
    # A line of letters.
    '1' + ''.join(ALFABETO[i % 26] for i in range(399)),
    trailer('12345', '000010'),
])

escreve('67890F15.CRT', [
    cabecalho('67890', '20261215'),
    detalhe('000002', '262000197', '06', '151226', '0000000019', recebido=21500, credito='20261216',
            valor=21500),
    trailer('67890', '000003'),
])
