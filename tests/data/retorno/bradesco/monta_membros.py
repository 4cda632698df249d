#!/usr/bin/env python3
# Writes the return files of the importers that share the Bradesco CNAB 400
# layout (athena, bocombbm, qi_quata, uy3, sulinvest, vale_cred, RedFactoring,
# sifra_opiniao, factoring_na) from the positions of the detail record: record
# type 1, identification 21-37 (account number 31-36), own number 38-62
# (account key 38-47, title key 48-62), nosso número 71-81, occurrence 109-110,
# occurrence date 111-116, expenses 176-188 and 189-201, amount paid 254-266,
# credit date 296-301, motives 319-338, record number 395-400; header "02" with
# its credit date at 380-385. The members that read elsewhere say so below.
# Run once; the expected rows beside each file are written by hand.
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registro_fixo import registro  # noqa: E402




def proprio(chave_conta, chave_titulo):
    return '%010d' % chave_conta + '%015d' % chave_titulo


def detalhe(seq, ocorrencia, data, seu='', ident='', nosso='', pos_nosso=71, despesa1=0, despesa2=0, pago=0,
            credito='', motivos='', outros=None, largura=400):
    campos = {1: '1', 21: ident, 38: seu, pos_nosso: nosso, 109: ocorrencia, 111: data,
              176: '%013d' % despesa1, 189: '%013d' % despesa2, 254: '%013d' % pago, 296: credito,
              319: motivos, 395: '%06d' % seq}
    campos.update(outros or {})
    return registro(campos, largura)


def curto(campos, largura):
    # A line that ends before the positions after it.
    return registro(campos, largura)


def cabecalho(banco_nome, credito='', pos_credito=380, outros=None):
    campos = {1: '02RETORNO01COBRANCA', 27: '00000000000004567891', 47: 'METALURGICA SERRA AZUL LTDA',
              77: banco_nome, 395: '000001'}
    if credito:
        campos[pos_credito] = credito
    campos.update(outros or {})
    return registro(campos)


def trailer(seq):
    return registro({1: '9201237', 395: '%06d' % seq})


def grava(nome, linhas):
    for l in linhas:
        assert len(l) <= 400, len(l)
    caminho = os.path.join(AQUI, '..', nome)
    os.makedirs(os.path.dirname(caminho), exist_ok=True)
    with open(caminho, 'wb') as f:
        f.write(b''.join(l.encode('cp1252') + b'\r\n' for l in linhas))


BRADESCO_ID = '00090339100123456'  # account 1: agency 03391, account 0012345-6

# athena: the occurrences 6, 15 and 17 settle whatever the instruction table
# says (7 settles there, not here).
grava('athena/CB171226.RET', [
    cabecalho('237BRADESCO', '161226'),
    detalhe(2, '06', '151226', proprio(1, 1), BRADESCO_ID, '00000001001', despesa1=150, despesa2=250,
            pago=152000, credito='161226'),
    detalhe(3, '07', '151226', proprio(1, 2), BRADESCO_ID, '00000001002', pago=100000),
    detalhe(4, '15', '310226', proprio(1, 3), BRADESCO_ID, '00000001003', pago=875040, credito='000000'),
    detalhe(5, '17', '151226', proprio(1, 999999), BRADESCO_ID, '00000099999', pago=10000, credito='161226'),
    detalhe(6, '27', '151226', proprio(1, 24), BRADESCO_ID, '00000001007', credito='000000', motivos='0415'),
    trailer(7),
])

# bocombbm: nosso número 71-82 (twelve characters); titles and accounts of
# bank 33, the file name and the settlement of bank 107.
grava('bocombbm/BBM161226.RET', [
    cabecalho('107BOCOM BBM', '171226'),
    detalhe(2, '06', '161226', proprio(107, 17), '00000000000010701', '000000001701', despesa2=175, pago=56000,
            credito='171226'),
    detalhe(3, '02', '161226', '', '00000000001234567', '000000001702', credito='000000', motivos='00'),
    detalhe(4, '15', '161226', proprio(107, 17), '00000000000010701', '000000001701', pago=56000,
            credito='171226'),
    curto({1: '1', 38: proprio(107, 99), 71: '000000009999', 109: '06'}, 110),
    trailer(6),
])

# qi_quata: account lookup, file name and settlement with 329; title lookup
# with 237.
QI_ID = '00090000100329015'  # agency 00001, account 0032901-5
grava('qi_quata/QI151226.RET', [
    cabecalho('329QI SCD', ''),
    detalhe(2, '06', '151226', proprio(329, 3291), QI_ID, '00000032901', pago=64000, credito='161226'),
    detalhe(3, '02', '151226', '', QI_ID, '00000032902', credito='000000', motivos='00'),
    detalhe(4, '06', '151226', proprio(329, 0), QI_ID, '00000099329', pago=5000, credito='161226'),
    detalhe(5, '03', '151226', '', BRADESCO_ID, '00000001003', credito='000000', motivos='08'),
    '1' + 'X' * 393 + 'ABCDEF',
    trailer(7),
])

# uy3: bank 457 everywhere.
UY3_ID = '00090000100457001'  # agency 00001, account 0045700-1
grava('uy3/UY3181226.RET', [
    cabecalho('457UY3', '191226'),
    detalhe(2, '06', '181226', proprio(457, 4571), UY3_ID, '00000004571', despesa1=100, pago=121250,
            credito='191226'),
    detalhe(3, '02', '181226', '', UY3_ID, '00000004572', motivos='0000000000'),
    detalhe(4, '09', '000000', proprio(457, 0), UY3_ID, '00000099457', credito='000000', motivos='10'),
    curto({1: '1', 38: proprio(457, 4572), 109: '06', 111: '181226'}, 116),
    trailer(6),
])

# sulinvest: no operation date; 90 and 92 settle too.
grava('sulinvest/CB141226.RET', [
    cabecalho('237BRADESCO', '151226'),
    detalhe(2, '06', '141226', proprio(1, 1), BRADESCO_ID, '00000001001', despesa1=150, despesa2=250,
            pago=152000, credito='151226'),
    detalhe(3, '92', '141226', proprio(1, 24), BRADESCO_ID, '00000001007', pago=410000, credito='151226'),
    detalhe(4, '09', '141226', proprio(1, 5), BRADESCO_ID, '00000001005', credito='000000', motivos='10'),
    detalhe(5, '15', '141226', proprio(1, 0), BRADESCO_ID, '00000099888', pago=25000),
    '1' + 'ABCDEFGHIJ' * 39 + 'ABC',
    trailer(7),
])

# vale_cred: no operation date; the fixed list, not the instruction table.
grava('vale_cred/CB201226.RET', [
    cabecalho('237BRADESCO', '211226'),
    detalhe(2, '17', '201226', proprio(1, 2), BRADESCO_ID, '00000001002', pago=152000, credito='211226'),
    detalhe(3, '07', '201226', proprio(1, 3), BRADESCO_ID, '00000001003', pago=400000, credito='211226'),
    detalhe(4, '03', '201226', proprio(1, 4), BRADESCO_ID, '00000001004', credito='000000', motivos='9908'),
    detalhe(5, '06', '310226', proprio(1, 0), BRADESCO_ID, '00000099777', pago=30000),
    trailer(6),
])

# RedFactoring: the credit date is the occurrence date (or the header's when
# that is blank), whatever 296-301 say.
grava('RedFactoring/CB191226.RET', [
    cabecalho('237BRADESCO', '221226'),
    detalhe(2, '06', '191226', proprio(1, 1), BRADESCO_ID, '00000001001', pago=152000, credito='231226'),
    detalhe(3, '15', '', proprio(1, 3), BRADESCO_ID, '00000001003', pago=875040, credito='231226'),
    detalhe(4, '07', '000000', proprio(1, 2), BRADESCO_ID, '00000001002', pago=50000, credito='231226'),
    detalhe(5, '02', '191226', proprio(1, 0), BRADESCO_ID, '00000099666', credito='000000', motivos='00'),
    trailer(6),
])

# sifra_opiniao: nosso número 127-141, identification 18-28, header credit
# date 126-131, no expenses, credit date from the occurrence date. 71-81 and
# the header's 380-385 carry values it must not read.
SIFRA_ID = '34812345678'
grava('sifra_opiniao/OP271226.RET', [
    cabecalho('348SIFRA', '291226', pos_credito=126, outros={380: '010127'}),
    detalhe(2, '06', '271226', proprio(348, 3481), nosso='000000000003481', pos_nosso=127, despesa1=150,
            despesa2=250, pago=98000, credito='281226', outros={71: '00000001001'}),
    detalhe(3, '02', '271226', '', nosso='000000000003482', pos_nosso=127, credito='000000', motivos='00',
            outros={18: SIFRA_ID}),
    detalhe(4, '17', '310226', '', nosso='000000034838', pos_nosso=127, pago=61500, credito='281226',
            outros={31: '034800'}),
    curto({1: '1', 38: proprio(348, 3481), 109: '06'}, 110),
    trailer(6),
])

# factoring_na: header credit date at 296-301, nosso número 63-79, no
# identification, expenses 176-188 only, its own credit-date rule and motive
# table, settlement by 5, 36, 37 and 53.
grava('factoring_na/CB281226.RET', [
    cabecalho('237BRADESCO', '301226', pos_credito=296, outros={380: '010127'}),
    detalhe(2, '05', '281226', proprio(1, 1), BRADESCO_ID, '00000000000001001', pos_nosso=63, despesa1=150,
            despesa2=250, pago=152000, credito='291226'),
    detalhe(3, '36', '281226', proprio(1, 2), BRADESCO_ID, '00000000000001002', pos_nosso=63, pago=152000,
            credito='000000'),
    detalhe(4, '39', '281226', proprio(2370, 3), '', '00000000000001003', pos_nosso=63, credito='291226',
            motivos='0134'),
    # The identification would find account 1 (its company code 4567891) if it were read.
    detalhe(5, '53', '281226', '', '00000000004567891', '00000000000009999', pos_nosso=63, pago=10000,
            credito='291226'),
    detalhe(6, '03', '281226', proprio(1, 4), BRADESCO_ID, '00000000000001004', pos_nosso=63, motivos='0306'),
    trailer(7),
])
print('ok')
