#!/usr/bin/env python3
# Writes the CNAB 400 return fixtures of the Santander family (santander,
# banespa) and the Safra family (safra, safrav1) from the positions of their
# detail records. Both: record type at 1, own number 38-62 (account key 38-47,
# title key 48-62), nosso número 63-70, occurrence 109-110, occurrence date
# 111-116, expenses 176-188 and 189-201, amount paid 254-266, credit date
# 296-301, record number 395-400. Santander: identification 18-37 with the
# account number at 22-29. Safra: identification 18-31, motive 105-107.
# Run once; the expected rows beside each file are written by hand.
import os
import sys
import string

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registro_fixo import registro  # noqa: E402




def detalhe(seq, ident_pos, ident, chave_conta, chave_titulo, nosso, ocorrencia, data, desp1=0, desp2=0, pago=0,
            credito='000000', motivo=None, seu=None):
    campos = {1: '1', ident_pos: ident,
              38: seu if seu is not None else '%010d' % chave_conta + '%015d' % chave_titulo,
              63: nosso, 109: ocorrencia, 111: data, 176: '%013d' % desp1, 189: '%013d' % desp2,
              254: '%013d' % pago, 296: credito, 395: '%06d' % seq}
    if motivo is not None:
        campos[105] = motivo
    return registro(campos)


def santander(seq, ident, *args, **kw):
    assert len(ident) == 20
    return detalhe(seq, 18, ident, *args, **kw)


def safra(seq, ident, *args, **kw):
    assert len(ident) == 14
    return detalhe(seq, 18, ident, *args, **kw)


def letras():
    # A detail record filled with letters after its type.
    return '1' + (string.ascii_uppercase * 16)[:399]


def curto(ident_pos, ident, chave_conta, chave_titulo, nosso, ocorrencia, data=None, motivo=None):
    # Ends inside the record: nothing after the occurrence date (or the code).
    campos = {1: '1', ident_pos: ident, 38: '%010d' % chave_conta + '%015d' % chave_titulo, 63: nosso,
              109: ocorrencia}
    if data:
        campos[111] = data
    if motivo:
        campos[105] = motivo
    return registro(campos).rstrip()


def cabecalho(banco):
    return registro({1: '02RETORNO01COBRANCA', 77: banco, 395: '000001'})


def trailer(seq):
    return registro({1: '9201', 395: '%06d' % seq})


def grava(nome, linhas):
    for l in linhas:
        assert len(l) <= 400, len(l)
    with open(os.path.join(AQUI, '..', nome), 'wb') as f:
        f.write(b''.join(l.encode('cp1252') + b'\r\n' for l in linhas))


# Santander (033), account 6: agency 3456, account 13001234, identification
# 1234567; titles 17 (nosso número 0001701) and 18 (0001702).
COM_CONTA = '3456' + '13001234' + '5' + '0000000'   # account number at 22-29
SO_IDENTIFICACAO = '%020d' % 1234567               # 22-29 all zeros

grava('santander/COB151226.TXT', [
    cabecalho('033SANTANDER'),
    santander(2, COM_CONTA, 6, 17, '00001701', '06', '151226', 100, 50, 56000, '161226'),
    santander(3, COM_CONTA, 6, 18, '00001702', '02', '000000'),
    # unknown title; the account by its number
    santander(4, COM_CONTA, 0, 999, '00099999', '06', '310226', 0, 0, 10000, '161226'),
    # no own number: the title by its nosso número, the account by the identification
    santander(5, SO_IDENTIFICACAO, 0, 0, '00001701', '17', '171226', 100, 50, 60000, '181226', seu=''),
    letras(),
    curto(18, COM_CONTA, 6, 18, '00001702', '06', '151226'),
    trailer(8),
])

# Banespa: the same record, but no account number; a fixed list of settling
# occurrences (6, 7, 8, 15).
grava('banespa/COB161226.TXT', [
    cabecalho('033SANTANDER'),
    santander(2, COM_CONTA, 6, 17, '00001701', '06', '161226', 100, 50, 56000, '171226'),
    santander(3, COM_CONTA, 6, 18, '00001702', '07', '161226'),
    santander(4, COM_CONTA, 6, 18, '00001702', '08', '161226'),
    santander(5, COM_CONTA, 6, 17, '00001701', '15', '161226', 0, 0, 56000, '171226'),
    santander(6, COM_CONTA, 6, 18, '00001702', '09', '161226'),
    santander(7, COM_CONTA, 6, 17, '00001701', '17', '161226', 0, 0, 56000, '171226'),
    # only the account number would find the account: Banespa has none
    santander(8, COM_CONTA, 0, 17, '00001701', '06', '000000'),
    letras(),
    curto(18, COM_CONTA, 6, 17, '00001701', '06', '161226'),
    trailer(11),
])

# Safra (422), account 9: company code at the bank 4005820; title 22
# (nosso número 00002201).
SAFRA = '%014d' % 4005820

grava('safra/SF151226.RET', [
    cabecalho('422SAFRA'),
    safra(2, SAFRA, 9, 22, '00002201', '06', '151226', 100, 50, 2500000, '161226', motivo='000'),
    safra(3, SAFRA, 9, 22, '00002201', '03', '151226', motivo='016'),
    safra(4, SAFRA, 9, 22, '00002201', '03', '151226', motivo='100'),
    safra(5, SAFRA, 9, 22, '00002201', '02', '000000', motivo='   '),
    safra(6, SAFRA, 9, 22, '00002201', '03', '310226', motivo='050'),
    # unknown title; the account by the identification
    safra(7, SAFRA, 0, 999, '00099999', '06', '151226', 0, 0, 10000, '161226', motivo='024'),
    letras(),
    curto(18, SAFRA, 9, 22, '00002201', '06', motivo='001'),
    trailer(10),
])

# Safra version 1: the occurrence date is also the operation date.
grava('safrav1/SF161226.RET', [
    cabecalho('422SAFRA'),
    safra(2, SAFRA, 9, 22, '00002201', '06', '161226', 100, 50, 2500000, '171226', motivo='000'),
    safra(3, SAFRA, 9, 22, '00002201', '02', '000000', motivo='   '),
    safra(4, SAFRA, 9, 22, '00002201', '03', '310226', motivo='099'),
    safra(5, SAFRA, 9, 22, '00002201', '03', '161226', motivo='016'),
    # neither title nor account
    safra(6, '99999999999999', 0, 999, '00099999', '02', '161226', motivo=' 16'),
    letras(),
    curto(18, SAFRA, 9, 22, '00002201', '06', '161226', motivo='001'),
    trailer(9),
])
print('ok')
