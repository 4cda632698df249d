# The fixed-width record the fixture scripts build: each field's text written
# from its first position (1-based), blanks everywhere else.


def registro(campos, largura=400):
    r = [' '] * largura
    for pos, texto in campos.items():
        for i, c in enumerate(texto):
            r[pos - 1 + i] = c
    return ''.join(r)
