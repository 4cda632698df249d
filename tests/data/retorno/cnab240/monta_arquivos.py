#!/usr/bin/env python3
# Writes the CNAB 240 return fixtures of the generic and the Sicoob importers
# from the positions of the Febraban segments (record type at 8, segment code
# at 14; T: occurrence 16-17, account 24-35, nosso número 38-57, own number
# 106-130; U: paid 78-92, expenses 108-122, occurrence date 138-145, credit
# date 146-153). Run once; the expected rows beside each file are written by hand.
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
import registro_fixo  # noqa: E402

def registro(campos, largura=240):
    return registro_fixo.registro(campos, largura)

def cabecalho_arquivo(banco):
    return registro({1: banco, 4: '0000', 8: '0', 143: '1', 144: '15122026'})

def cabecalho_lote(banco, credito):
    return registro({1: banco, 4: '0001', 8: '1', 9: 'R', 200: credito})

def t(banco, n, ocorrencia, conta12, nosso20, chave_conta, chave_titulo):
    return registro({1: banco, 4: '0001', 8: '3', 9: '%05d' % n, 14: 'T', 16: ocorrencia, 24: conta12,
                     38: nosso20, 106: '%010d' % chave_conta + '%015d' % chave_titulo})

def u(banco, n, pago, despesa, movimento, credito, segmento='U'):
    return registro({1: banco, 4: '0001', 8: '3', 9: '%05d' % n, 14: segmento, 78: '%015d' % pago,
                     108: '%015d' % despesa, 138: movimento, 146: credito})

def trailers(banco, n):
    return [registro({1: banco, 4: '0001', 8: '5', 18: '%06d' % n}), registro({1: banco, 4: '9999', 8: '9'})]

def grava(nome, linhas):
    for l in linhas: assert len(l) in (240, 400), len(l)
    with open(os.path.join(AQUI, '..', nome), 'wb') as f:
        f.write(b''.join(l.encode('cp1252') + b'\r\n' for l in linhas))

# Itaú (341): account at 31-35, nosso número at 41-49 with choice 0.
B = '341'
grava('cnab240/IT151226.RET', [
    cabecalho_arquivo(B),
    # a segment U before any T: it has no title of its own
    u(B, 1, 99999, 0, '01122026', '02122026'),
    cabecalho_lote(B, '17122026'),
    t(B, 2, '06', '0000000' + '23456', '000' + '000012001' + '00000000', 4, 12),
    u(B, 3, 320000, 250, '15122026', '16122026'),
    t(B, 4, '08', '000000023456', '000' + '000012002' + '00000000', 4, 13),
    u(B, 5, 320000, 0, '15122026', '00000000'),
    t(B, 6, '02', '000000023456', '000' + '000099999' + '00000000', 4, 999),
    u(B, 7, 0, 0, '00000000', '31022026'),
    u(B, 8, 0, 125, '16122026', '00000000', segmento='Y'),
] + trailers(B, 10))

# Bradesco (237) with the CNAB 400 choice: nosso número at 47-57; occurrence
# 8 settles no title outside Itaú.
B = '237'
grava('cnab240/CB161226.RET', [
    cabecalho_arquivo(B),
    cabecalho_lote(B, '00000000'),
    t(B, 1, '08', '000000012345', '123456789' + '00000001001', 1, 1),
    u(B, 2, 152000, 400, '14122026', '15122026'),
    t(B, 3, '06', '000000012345', '123456789' + '00000001003', 1, 3),
    u(B, 4, 875040, 0, '14122026', '15122026'),
] + trailers(B, 6))

# Sicoob (756), choice 0: nosso número 38-57, settling codes 6, 9 and 17.
B = '756'
grava('sicoob/SC151226.RET', [
    cabecalho_arquivo(B),
    cabecalho_lote(B, '18122026'),
    t(B, 1, '06', '000000123456', '0000021' + ' ' * 13, 8, 21),
    u(B, 2, 64000, 180, '17122026', '18122026'),
    t(B, 3, '25', '000000123456', '0000099', 8, 0),
    u(B, 4, 0, 0, '17122026', '00000000'),
] + trailers(B, 6))

# Sicoob, choice 1: its CNAB 400 file.
def d400(ocorrencia, seq, chave_conta, chave_titulo, nosso, movimento, credito, despesa, pago):
    return registro({1: '1', 32: '123456', 38: '%010d' % chave_conta + '%015d' % chave_titulo, 63: nosso,
                     109: ocorrencia, 111: movimento, 176: credito, 189: '%013d' % despesa, 254: '%013d' % pago,
                     395: '%06d' % seq}, 400)
grava('sicoob/SC161226.RET', [
    registro({1: '02RETORNO', 95: '171226', 395: '000001'}, 400),
    d400('06', 2, 8, 21, '00000000021', '161226', '171226', 150, 64000),
    d400('02', 3, 8, 21, '00000000021', '000000', '000000', 0, 0),
    d400('06', 4, 8, 21, '00000000021', '310226', '171226', 0, 64000),
    registro({1: '9', 395: '000005'}, 400),
])
print('ok')
