#!/usr/bin/env python3
# Independent derivation of the golden remittance files of the Caixa layouts
# (caixa, caixav2), written straight from the bank's layout tables, not from
# the library's code. Run it with `python3 deriva_caixa.py` to (re)create
# tests/data/remessa/caixa*/ and the cases with a host database in
# tests/data/remessa/caixa/banco/ (<case>.banco.json holds the tables).
import copy, json, os, re

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "02", "INSCRICAO_EMPRESA": "12345678000195", "PREFIXO_AGENCIA": "1234",
    "CODIGO_EMPRESA_BANCO": "123456", "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226", "NUMERO_REMESSA": "87",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "IMPRIME_BOLETO": "1", "COBRANCA_REGISTRADA": "1", "SEU_NUMERO": "ação-0001/parcela única nº 1",
        "NOSSO_NUMERO": "14000000001234x", "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf-1001/1-parc",
        "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345", "ESPECIE_BOLETO": "1", "ACEITE_COBRANCA": "A",
        "DATA_EMISSAO": "151226", "PROTESTAR": "1", "DIAS_PROTESTO": "5", "DIAS_DEVOLUCAO": "30",
        "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150", "VALOR_ABATIMENTO": "0",
        "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "VALOR_MULTA_FORMATADO": "250", "DATA_MULTA": "110127", "SACADOR_AVALISTA": "Fundo Ômega Crédito Mercantil",
        "MOEDA": "9", "CHAVE": "1001", "DATA_MORA": "110127",
    })
    r.update(kw)
    return r

# Printed by the company, registered; printed by the bank, not registered, no
# protest, no fine, optional columns empty; printed by the bank, registered.
TRES = [
    linha(),
    linha(IMPRIME_BOLETO="0", COBRANCA_REGISTRADA="0", SEU_NUMERO="T-2", NOSSO_NUMERO="0", CHAVE="1002",
          NUMERO_TITULO="NF1002", PROTESTAR="0", VALOR_MULTA_FORMATADO="0", BAIRRO_CLIENTE=None,
          SACADOR_AVALISTA="", TIPO_INSCRICAO_CLIENTE="1", CPF_CNPJ_CLIENTE="12345678909", VALOR_DESCONTO="0",
          DATA_DESCONTO="000000", VALOR_ABATIMENTO="2500", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", CEP_CLIENTE="80000000",
          DATA_MORA="000000"),
    linha(IMPRIME_BOLETO="0", SEU_NUMERO="T-3", NOSSO_NUMERO="", CHAVE="1003", NUMERO_TITULO="NF1003",
          DIAS_PROTESTO="10", ACEITE_COBRANCA="N", TIPO_INSCRICAO_CLIENTE="01", ESPECIE_BOLETO="02",
          RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ",
          VALOR="0000000000999", SACADOR_AVALISTA=None, CODIGO_INSTRUCAO_COBRANCA="02"),
]

# The second version: a seven-digit company code; printed by the company, not
# registered; printed by the bank with its message; printed by the bank under
# another code than 0 (no message record).
TRES_V2 = [
    linha(CODIGO_EMPRESA_BANCO="1234567", COBRANCA_REGISTRADA="0"),
    linha(CODIGO_EMPRESA_BANCO="1234567", IMPRIME_BOLETO="0", SEU_NUMERO="T-2", NOSSO_NUMERO="0", CHAVE="1002",
          DATA_MORA="120127", PROTESTAR="0", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller"),
    linha(CODIGO_EMPRESA_BANCO="1234567", IMPRIME_BOLETO="2", SEU_NUMERO="T-3", NOSSO_NUMERO="99", CHAVE="1003",
          DATA_MORA="130127"),
]


# ---------------------------------------------------------------- records
def header(r, v2):
    g = lambda c: txt(r.get(c)) if r else ''
    s = "0" + "1" + "REMESSA" + "01" + "COBRANCA" + " " * 7
    s += CZ(g("PREFIXO_AGENCIA")[:4], 4)
    if v2: s += CZ(g("CODIGO_EMPRESA_BANCO"), 7) + " " * 9
    else: s += CZ(g("CODIGO_EMPRESA_BANCO"), 6) + " " * 10
    s += fold(CE(up(g("NOME_EMPRESA")[:30]), 30))
    s += CE("104C ECON FEDERAL", 18)
    s += CZ(g("DATA_REMESSA"), 6)
    s += ("007" + " " * 286) if v2 else " " * 289
    s += CZ(g("NUMERO_REMESSA"), 5) + "000001"
    assert len(s) == 400, len(s)
    return s

def decimal(x):  # a number written back as text, decimal comma
    return str(int(x)) if x == int(x) else repr(x).replace('.', ',')

def detail(r, seq, v2):
    g = lambda c: txt(r[c])
    n = lambda c: num(r[c])
    empresa = n("IMPRIME_BOLETO") == 1
    reg = n("COBRANCA_REGISTRADA") == 1
    prot = n("PROTESTAR") == 1
    s = "1" + CZ(g("TIPO_INSCRICAO_EMPRESA")[:2], 2) + CZ(g("INSCRICAO_EMPRESA"), 14)
    if v2: s += "000" + CZ(g("CODIGO_EMPRESA_BANCO"), 7)
    else: s += CZ(g("PREFIXO_AGENCIA")[:4], 4) + CZ(g("CODIGO_EMPRESA_BANCO"), 6)
    s += "20" if empresa else "11"
    s += "00"
    s += CE(up(g("SEU_NUMERO")[:25]), 25)
    if empresa: s += ("14" if reg else "24") + CZ(up(g("NOSSO_NUMERO")[:15]), 15)
    else: s += ("11" if reg else "21") + "0" * 15
    if v2: s += " " * 4 + CZ(g("DATA_MORA"), 6) + "0" + " " * 22
    else: s += " " * 3 + " " * 30
    s += "01" if reg else "02"
    s += CZ(g("CODIGO_INSTRUCAO_COBRANCA"), 2)
    s += CE(g("NUMERO_TITULO")[:10], 10)
    s += CZ(g("DATA_VENCIMENTO"), 6) + CZ(g("VALOR"), 13) + "104" + "00000" + CZ(g("ESPECIE_BOLETO"), 2)
    s += CE(g("ACEITE_COBRANCA"), 1) if reg else " "
    s += CZ(g("DATA_EMISSAO"), 6)
    s += "01" if prot else "02"
    s += "00"
    s += CZ(g("VALOR_MORA_DIARIA"), 13) + CZ(g("DATA_DESCONTO"), 6) + CZ(g("VALOR_DESCONTO"), 13)
    s += "0" * 13 + CZ(g("VALOR_ABATIMENTO"), 13)
    s += CZ(decimal(n("TIPO_INSCRICAO_CLIENTE")), 2) + CZ(g("CPF_CNPJ_CLIENTE"), 14)
    s += fold(CE(up(g("RAZAO_SOCIAL_CLIENTE")[:40]), 40))
    s += fold(CE(up(g("ENDERECO_CLIENTE")[:40]), 40))
    s += fold(CE(up(g("BAIRRO_CLIENTE")[:12]), 12))
    s += CZ(g("CEP_CLIENTE"), 8)
    s += fold(CE(up(g("CIDADE_CLIENTE")[:15]), 15))
    s += fold(CE(up(g("UF_CLIENTE")[:2]), 2))
    s += "000000" if n("VALOR_MULTA_FORMATADO") <= 0 else CZ(g("DATA_MULTA"), 6)
    s += CZ(g("VALOR_MULTA_FORMATADO"), 10)
    s += fold(CE(up(g("SACADOR_AVALISTA")[:22]), 22))
    s += "00"
    s += CZ(g("DIAS_PROTESTO"), 2) if prot else CZ(g("DIAS_DEVOLUCAO"), 2)
    s += CZ(g("MOEDA"), 1)
    s += CZ(str(seq), 6)
    assert len(s) == 400, len(s)
    return s

def message(r, seq, texto, v2):
    # Positions 2-27 are the lead's in both versions, as long as the company
    # code fits the lead's six positions; a longer code (the second version's
    # seven) takes the second version's, so that the record stays 400 wide.
    cabe = len(txt(r["CODIGO_EMPRESA_BANCO"])) <= 6
    d = detail(r, 0, v2 and not cabe)
    s = "2" + d[1:27] + " " * 29 + d[56:73] + " " * 33 + d[106:110] + " " * 29 + "104"
    for i in range(6):
        s += fold(CE(texto[40 * i:40 * i + 40], 40))
    s += " " * 12 + CZ(str(seq), 6)
    assert len(s) == 400, len(s)
    return s


# ---------------------------------------------------------------- the message text
def reais(x):  # mask ",0.00" in the Brazilian settings
    return f"{x:,.2f}".replace(',', '_').replace('.', ',').replace('_', '.')

def texto_mensagem(r, banco):
    if banco is None: return ''  # no database: no template
    t = ''
    for b in banco.get("ZELTA_FIN.BANCO", []):
        if b["CODIGO_BANCO"] == 738: t = b.get("OBSERVACAO_BOLETO") or ''
    chave = num(r["CHAVE"])
    rel = [x for x in banco.get("ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER", [])
           if x["SEQUENCIAL_TITULO_RECEBER"] == chave]
    notas = {x["SEQUENCIAL_NOTA_SAIDA"]: x for x in banco.get("ZELTA_MAT.NOTA_SAIDA", [])}
    pedidos = {x["SEQUENCIAL_PEDIDO"]: x for x in banco.get("ZELTA_VEN.PEDIDO", [])}
    titulos = {x["SEQUENCIAL_TITULO_RECEBER"]: x for x in banco.get("ZELTA_FIN.TITULO_RECEBER", [])}
    nota = [str(notas[x["SEQUENCIAL_NOTA_SAIDA"]]["NOTA_SAIDA"]) for x in rel
            if x.get("SEQUENCIAL_NOTA_SAIDA") in notas]
    pedido = [str(pedidos[x["SEQUENCIAL_PEDIDO"]]["NUMERO_PEDIDO"]) for x in rel
              if x.get("SEQUENCIAL_PEDIDO") in pedidos]
    titulo = titulos.get(chave)
    t = t.replace("<numero nota>", nota[0] if nota else '')
    t = t.replace("<numero pedido>", pedido[0] if pedido else '')
    t = t.replace("<codigo cliente>", str(titulo["CODIGO_CLIENTE"]) if titulo else '')
    t = t.replace("<codigo agente>", str(titulo["CODIGO_REPRESENTANTE"]) if titulo else '')
    # The row's abatement is in centavos; the text names it in reais.
    ab = num(r["VALOR_ABATIMENTO"]) / 100
    frase = '' if ab <= 0 else " Conceder Abatimento de " + reais(ab) + " sobre o Valor do Título"
    t = re.sub(re.escape("<valor abatimento>"), lambda m: frase, t, flags=re.IGNORECASE)
    return t


# ---------------------------------------------------------------- files
FRASE = "o Banco Caixa"

def gera(rows, indice, v2=False, banco=None):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE + '.']
        return [], ['Layout não disponível para ' + FRASE + '.']
    lines = [header(rows[0] if rows else None, v2)]
    seq = 1
    for r in rows:
        seq += 1
        lines.append(detail(r, seq, v2))
        if num(r["IMPRIME_BOLETO"]) == 0:
            seq += 1
            lines.append(message(r, seq, texto_mensagem(r, banco), v2))
    seq += 1
    lines.append("9" + " " * 393 + CZ(str(seq), 6))
    return lines, []

def caso(layout, nome, rows, indice=1, v2=False):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(rows, indice, v2)
    write_case(layout, nome, rows, lines, msgs, indice)

caso("caixa", "tres_linhas", TRES)
caso("caixa", "vazio", [])
for i in (0, 2, 3):
    caso("caixa", "indice_%d" % i, TRES, i)
caso("caixav2", "tres_linhas", TRES_V2, v2=True)
caso("caixav2", "indice_0", TRES_V2, 0, v2=True)
# A six-digit company code: the message record keeps the lead's 18-27.
caso("caixav2", "codigo_6_digitos", [TRES_V2[1] | {"CODIGO_EMPRESA_BANCO": "654321"}], v2=True)


# ---------------------------------------------------------------- with a host database
def caso_banco(nome, rows, banco):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(rows, 1, banco=banco)
    write_case("caixa/banco", nome, rows, lines, msgs, 1)
    with open(os.path.join(OUT, "caixa", "banco", nome + ".banco.json"), "w", encoding="utf-8") as f:
        json.dump(banco, f, ensure_ascii=False, indent=1)
        f.write("\n")

def banco_com(modelo, **tabelas):
    b = {"ZELTA_FIN.BANCO": [{"CODIGO_BANCO": 104, "NOME": "Caixa", "OBSERVACAO_BOLETO": "Não é este"},
                             {"CODIGO_BANCO": 738, "NOME": "Modelo", "OBSERVACAO_BOLETO": modelo}]}
    b.update({k.replace("__", "."): v for k, v in tabelas.items()})
    return b

# A 300-character template without markers: its first 240 characters, the same
# for every title, folded.
MODELO_300 = ("Após o vencimento cobrar mora diária. Não receber após 30 dias do vencimento. "
              "Dúvidas: (11) 3333-4444, falar com João D'Ávila no setor de cobrança. ")
MODELO_300 = (MODELO_300 * 3)[:300]
assert len(MODELO_300) == 300
caso_banco("modelo_300", TRES, banco_com(MODELO_300))

# Every marker: a title with its invoice, order, codes and an abatement; a
# title the database does not know, without abatement.
MARCADORES = ("NF <numero nota> Pedido <numero pedido> Cliente <codigo cliente> Agente <codigo agente>."
              "<Valor Abatimento> Ref. NF <numero nota><VALOR ABATIMENTO>")
rows = [linha(IMPRIME_BOLETO="0", CHAVE="1001", VALOR_ABATIMENTO="123456"),
        linha(IMPRIME_BOLETO="0", CHAVE="1009", SEU_NUMERO="T-9", VALOR_ABATIMENTO="0")]
caso_banco("marcadores", rows, banco_com(
    MARCADORES,
    ZELTA_FIN__TITULO_RECEBER=[{"SEQUENCIAL_TITULO_RECEBER": 1001, "VALOR": 123.45, "CODIGO_CLIENTE": 5501,
                                "CODIGO_REPRESENTANTE": 77}],
    ZELTA_FIN__RELACIONAMENTO_TITULO_RECEBER=[{"SEQUENCIAL_TITULO_RECEBER": 1001, "SEQUENCIAL_NOTA_SAIDA": 9,
                                               "SEQUENCIAL_PEDIDO": None},
                                              {"SEQUENCIAL_TITULO_RECEBER": 1001, "SEQUENCIAL_NOTA_SAIDA": None,
                                               "SEQUENCIAL_PEDIDO": 31}],
    ZELTA_MAT__NOTA_SAIDA=[{"SEQUENCIAL_NOTA_SAIDA": 9, "NOTA_SAIDA": 45210, "SERIE": "1"}],
    ZELTA_VEN__PEDIDO=[{"SEQUENCIAL_PEDIDO": 31, "NUMERO_PEDIDO": 8812, "CODIGO_CLIENTE": 5501}],
))
