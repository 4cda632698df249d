-- Demonstration data of the host stand-in: two companies and a branch, eight
-- banks with agencies and accounts, the collection instructions, company
-- parameters and some twenty open receivables with their customers.

INSERT INTO ZELTA__CONFIG_ZELTA (ID_CONFIG, CALCULO_MORA, ATIVA_LOG_AUDITORIA, NOME_SISTEMA)
VALUES (1, 'METODO_C', 0, 'Zelta ERP');

INSERT INTO ZELTA__PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES
    ('*', 0, 0, 0),
    ('CONSULTA', 1, 1, 1);

-- Companies ----------------------------------------------------------------

INSERT INTO ZELTA_FIS__EMPRESA
    (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, INSCRICAO_ESTADUAL, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, FONE, EMAIL)
VALUES
    (1, 'Metalúrgica Serra Azul Ltda', 'Serra Azul', '11.222.333/0001-81', '110.042.490.114', 'Avenida dos Estados', '4500',
        'Distrito Industrial', 'Santo André', 'SP', '09210-580', '(11) 4433-2100', 'financeiro@serraazul.com.br'),
    (2, 'Comercial Rio Claro S.A.', 'Rio Claro', '22.333.444/0001-05', '587.125.336.110', 'Rua Três', '890',
        'Centro', 'Rio Claro', 'SP', '13500-000', '(19) 3524-7700', 'cobranca@rioclaro.com.br'),
    (3, 'Metalúrgica Serra Azul Ltda - Filial Campinas', 'Serra Azul Campinas', '11.222.333/0002-62', '244.871.002.118',
        'Rodovia Anhanguera', 'km 104', 'Jardim Santa Mônica', 'Campinas', 'SP', '13082-000', '(19) 3241-5500',
        'campinas@serraazul.com.br');

INSERT INTO ZELTA_FIS__FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (3, 1);

-- Banks, agencies and accounts ---------------------------------------------

INSERT INTO ZELTA_FIN__BANCO
    (CODIGO_BANCO, NOME, PREFIXO_RETORNO, EXTENSAO_RETORNO, RETORNO_COBRANCA_ELETRONICA, REMESSA_COBRANCA_ELETRONICA, OBSERVACAO_BOLETO)
VALUES
    (237, 'Banco Bradesco S.A.', 'CB', 'RET', 'ex_importa_retorno_cobranca_bradesco', 'ex_gera_remessa_cobranca_bradesco',
        'Referente à nota fiscal <numero nota>, pedido <numero pedido>.'),
    (1, 'Banco do Brasil S.A.', 'CBR', 'RET', 'ex_importa_retorno_cobranca_brasil', 'ex_gera_remessa_cobranca_brasil', NULL),
    (341, 'Itaú Unibanco S.A.', 'IT', 'RET', 'ex_importa_retorno_cobranca_itau_jan00', 'ex_gera_remessa_cobranca_itau_jan00', NULL),
    (104, 'Caixa Econômica Federal', 'CX', 'RET', 'ex_importa_retorno_cobranca_caixa', 'ex_gera_remessa_cobranca_caixa', NULL),
    (33, 'Banco Santander (Brasil) S.A.', 'COB', 'TXT', 'ex_importa_retorno_cobranca_santander', 'ex_gera_remessa_cobranca_santander', NULL),
    (748, 'Banco Cooperativo Sicredi S.A.', NULL, 'CRT', 'ex_importa_retorno_cobranca_sicredi', 'ex_gera_remessa_cobranca_sicredi', NULL),
    (756, 'Banco Cooperativo Sicoob S.A.', NULL, 'RET', 'ex_importa_retorno_cobranca_sicoob', 'ex_gera_remessa_cobranca_sicoob', NULL),
    (422, 'Banco Safra S.A.', 'SF', 'RET', 'ex_importa_retorno_cobranca_safra', 'ex_gera_remessa_cobranca_safra', NULL);

INSERT INTO ZELTA_FIN__AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, NOME, CIDADE, UF) VALUES
    (1, 237, '3391', '0', 'Bradesco Santo André Centro', 'Santo André', 'SP'),
    (2, 237, '0512', '7', 'Bradesco Rio Claro', 'Rio Claro', 'SP'),
    (3, 1, '1234', '5', 'BB Santo André', 'Santo André', 'SP'),
    (4, 341, '0501', NULL, 'Itaú Santo André', 'Santo André', 'SP'),
    (5, 104, '4321', NULL, 'Caixa Campinas Centro', 'Campinas', 'SP'),
    (6, 33, '3456', NULL, 'Santander Rio Claro', 'Rio Claro', 'SP'),
    (7, 748, '0710', NULL, 'Sicredi Santo André', 'Santo André', 'SP'),
    (8, 756, '3069', '4', 'Sicoob Rio Claro', 'Rio Claro', 'SP'),
    (9, 422, '0400', '8', 'Safra Paulista', 'São Paulo', 'SP');

INSERT INTO ZELTA_FIN__CONTA_CORRENTE
    (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, NUMERO_CONTA, DIGITO, NOME, ATIVA,
     CODIGO_EMPRESA_BANCO, IDENTIFICACAO_EMPRESA_COBRANCA, CODIGO_CEDENTE, DIGITO_CEDENTE, POSTO_AGENCIA,
     RETORNO_COBRANCA_ELETRONICA, VALIDA_PREFIXO_EXT_RETORNO, LAYOUT_REMESSA, LAYOUT_RETORNO, TIPO_REMESSA,
     RETORNO_DATA_BAIXA_TITULO, DIAS_PROTESTO, NUMERO_REMESSA)
VALUES
    (1, 1, 1, 12345, '6', 'Bradesco Cobrança Serra Azul', 'S', 4567891, '00090339100123456', '0012345', '6', NULL,
        NULL, 1, 1, 1, 'SM', NULL, 5, 1),
    (2, 2, 2, 54321, '0', 'Bradesco Cobrança Rio Claro', 'S', 7654321, '00090051200543210', '0054321', '0', NULL,
        'ex_importa_retorno_cobranca_bradesco', 1, 2, 1, 'SM', NULL, NULL, 0),
    (3, 3, 1, 98765, '4', 'BB Cobrança Serra Azul', 'S', 1234567, '1234567', '1234567', NULL, NULL,
        NULL, 1, 1, 1, 'SM', 'C', NULL, 0),
    (4, 4, 1, 23456, '7', 'Itaú Cobrança Serra Azul', 'S', NULL, '0501234567', '23456', '7', NULL,
        NULL, 0, 1, 1, 'SM', NULL, NULL, 0),
    (5, 5, 3, 1234, '5', 'Caixa Cobrança Filial Campinas', 'S', 654321, '654321', '654321', '0', NULL,
        NULL, 0, 1, 1, 'SM', NULL, NULL, 0),
    (6, 6, 2, 13001234, '5', 'Santander PlugBoleto Rio Claro', 'S', NULL, '1234567', '1234567', NULL, NULL,
        NULL, 0, 1, 1, 'PM', NULL, NULL, 0),
    (7, 7, 1, 12345, NULL, 'Sicredi PlugBoleto Serra Azul', 'S', NULL, '12345', '12345', NULL, '05',
        NULL, 0, 1, 1, 'PA', NULL, NULL, 0),
    (8, 8, 2, 123456, '7', 'Sicoob Cobrança Rio Claro', 'S', 987654, '987654', '987654', '3', NULL,
        NULL, 0, 0, 0, 'SM', NULL, NULL, 0),
    (9, 9, 1, 5820123, '4', 'Safra Cobrança Serra Azul', 'S', 4005820, '004005820123', '5820123', '4', NULL,
        NULL, 0, 1, 1, 'SM', NULL, NULL, 0),
    (10, 1, 1, 99999, '9', 'Bradesco conta encerrada', 'N', NULL, NULL, NULL, NULL, NULL,
        NULL, 0, 1, 1, 'SM', NULL, NULL, 0),
    -- Santander with the bank's own CNAB 400 files (account 6 goes through PlugBoleto)
    (11, 6, 1, 13005678, '9', 'Santander Cobrança Serra Azul', 'S', 4567012, '3456013005678', '13005678', '9', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    -- Sicredi's own return file names its account: the account names its
    -- importer, so the screen knows which account the file must belong to.
    (12, 7, 1, 67890, '3', 'Sicredi Cobrança Serra Azul', 'S', NULL, '67890', '67890', NULL, '05',
        'ex_importa_retorno_cobranca_sicredi', 1, 1, 1, 'SM', NULL, NULL, 0),
    -- Bradesco's Febraban CNAB 240 files of the Campinas branch, read by the generic
    -- CNAB 240 importer (company 1 keeps one Bradesco account, so its imports need no --conta)
    (13, 1, 3, 24680, '7', 'Bradesco CNAB 240 Campinas', 'S', 4567892, '00090339100246807', '0024680', '7', NULL,
        'ex_importa_retorno_cobranca_cnab240', 1, 0, 0, 'SM', NULL, NULL, 0);

-- Portfolios and collection species ----------------------------------------

INSERT INTO ZELTA_FIN__CARTEIRA
    (CODIGO_CARTEIRA, DESCRICAO, CODIGO_BANCO, IMPRIME_BOLETO, CARTEIRA_REMESSA, CARTEIRA_IMPRESSAO, VARIACAO, TIPO_CARTEIRA, TIPO_COBRANCA)
VALUES
    (9, 'Bradesco cobrança simples', 237, 1, '09', '09', NULL, 'S', 1),
    (17, 'BB cobrança simples', 1, 1, '17', '17', '019', 'S', 1),
    (109, 'Itaú direta', 341, 1, '109', '109', NULL, 'S', 1),
    (14, 'Caixa registrada', 104, 1, '14', '14', NULL, 'S', 1),
    (101, 'Santander rápida com registro', 33, 1, '101', '101', NULL, 'S', 1),
    (3, 'Sicredi simples', 748, 1, '1', '1', NULL, 'S', 1),
    (1, 'Sicoob simples (boleto do banco)', 756, 0, '1', '1', NULL, 'S', 1),
    (2, 'Safra cobrança simples', 422, 1, '2', '2', NULL, 'S', 1);

INSERT INTO ZELTA_FIN__ESPECIE_COBRANCA
    (ID_ESPECIE_COBRANCA, DESCRICAO, CODIGO_BANCO, CODIGO_CARTEIRA, SEQUENCIAL_CONTA_CORRENTE, ESPECIE_BOLETO, VENCIMENTO_ORIGINAL)
VALUES
    (1, 'Duplicata Bradesco', 237, 9, 1, 'DM', 0),
    (2, 'Duplicata Banco do Brasil', 1, 17, 3, 'DM', 0),
    (3, 'Duplicata Itaú', 341, 109, 4, 'DM', 0),
    (4, 'Duplicata Caixa', 104, 14, 5, 'DM', 0),
    (5, 'Duplicata Santander', 33, 101, 6, 'DM', 0),
    (6, 'Duplicata Sicredi', 748, 3, 7, 'DM', 0),
    (7, 'Duplicata Sicoob', 756, 1, 8, 'DM', 1),
    (8, 'Duplicata Safra', 422, 2, 9, 'DM', 0),
    (9, 'Duplicata Bradesco Rio Claro', 237, 9, 2, 'DM', 0);

-- Ledger, settlement types, company parameters -----------------------------

INSERT INTO ZELTA_FIN__HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO, TIPO) VALUES
    (101, 'Recebimento de cobrança bancária', 'REC', 'C'),
    (102, 'Tarifa de cobrança', 'TAR', 'D'),
    (103, 'Recebimento de títulos descontados', 'DES', 'C');

INSERT INTO ZELTA_FIN__TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO) VALUES
    (1, 'Liquidação bancária', 'B'),
    (2, 'Baixa de duplicata descontada', 'N'),
    (3, 'Liquidação em cartório', 'B');

INSERT INTO ZELTA_FIN__CONTA_CORRENTE_RETORNO
    (SEQUENCIAL_CONTA_CORRENTE, CODIGO_CARTEIRA, SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO_BANCARIO, CODIGO_TIPO_BAIXA)
VALUES
    (1, 9, 1, 101, 1),
    (1, 2, 1, 103, 2),
    (2, NULL, 2, 101, 1),
    (3, NULL, 3, 101, 1),
    (4, NULL, 4, 101, 1),
    (5, NULL, 5, 101, 1),
    (6, NULL, 6, 101, 1),
    (7, NULL, 7, 101, 1),
    (8, NULL, 8, 101, 1),
    (9, NULL, 9, 101, 1),
    (11, NULL, 11, 101, 1),
    (12, NULL, 12, 101, 1),
    (13, NULL, 13, 101, 1);

INSERT INTO ZELTA_FIN__PARAMETROS
    (ID_PARAMETRO, CODIGO_EMPRESA, CODIGO_HISTORICO, CODIGO_TIPO_BAIXA, REC_ACRESCIMO1, REC_DESCONTO1,
     TIPO_DESCONTO_COBRANCA, TIPO_ACRESCIMO_COBRANCA, INSTRUCAO_ABATIMENTO_COBRANCA, TIPO_BAIXA_DESCONTO_DUPLICATA,
     DIRETORIO_RETORNO, BANCO_PADRAO)
VALUES
    (1, 1, 101, 1, 3101, 4101, 'S', 'S', 4, 2, NULL, 237),
    (2, 2, 101, 1, 3101, 4101, 'I', 'S', 4, 2, NULL, 33),
    (3, 3, 101, 1, 3101, 4101, 'P', 'S', 4, 2, NULL, 104);

INSERT INTO ZELTA_FIN__FACTORING (CODIGO_FACTORING, RAZAO_SOCIAL, CNPJ) VALUES
    (1, 'Fomento Paulista Factoring Ltda', '33.444.555/0001-20');

INSERT INTO ZELTA_FIN__DESCONTO_DUPLICATA_FACTORING (ID_PARAMETRO, CODIGO_FACTORING, TIPO_BAIXA) VALUES (1, 1, 2);

INSERT INTO ZELTA_FIN__BORDERO (SEQUENCIAL_BORDERO, CODIGO_FACTORING, CODIGO_EMPRESA, CODIGO_BANCO, DATA) VALUES
    (1, NULL, 1, 237, '2026-11-12 00:00:00'),
    (2, 1, 1, NULL, '2026-11-13 00:00:00');

-- Collection instructions --------------------------------------------------

INSERT INTO ZELTA_FIN__INSTRUCAO_COBRANCA
    (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA, TIPO_COMPLEMENTO, OCORRENCIA_PLUGBOLETO)
VALUES
    (1, 'Remessa de título', 1, NULL, NULL),
    (2, 'Pedido de baixa', 1, NULL, NULL),
    (4, 'Concessão de abatimento', 1, 'N', NULL),
    (5, 'Cancelamento de abatimento', 1, NULL, NULL),
    (6, 'Alteração de vencimento', 1, 'D', NULL),
    (9, 'Pedido de protesto', 1, NULL, NULL),
    (10, 'Sustar protesto', 1, NULL, NULL),
    (20, 'Entrada confirmada', 0, NULL, 2),
    (21, 'Entrada rejeitada', 0, NULL, 3),
    (22, 'Liquidação normal', 0, NULL, 6),
    (23, 'Liquidação em cartório', 0, NULL, 15),
    (24, 'Liquidação após baixa', 0, NULL, 17),
    (25, 'Baixado automaticamente', 0, NULL, 9),
    (26, 'Baixado conforme instruções', 0, NULL, 10),
    (27, 'Abatimento concedido', 0, NULL, 12),
    (28, 'Abatimento cancelado', 0, NULL, 13),
    (29, 'Vencimento alterado', 0, NULL, 14),
    (30, 'Confirmação de instrução de protesto', 0, NULL, 19),
    (31, 'Entrada em cartório', 0, NULL, 23),
    (32, 'Débito de tarifas e custas', 0, NULL, 28),
    (33, 'Instrução rejeitada', 0, NULL, 32);

-- The usual CNAB 400 codes at every bank; Itaú's own codes below.
INSERT INTO ZELTA_FIN__INSTRUCAO_BANCO
    (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO, LIQUIDA_TITULO, RETORNA_TIT_CARTEIRA_COBRANCA)
SELECT B.CODIGO_BANCO, C.column1, C.column2, C.column3, C.column4
  FROM ZELTA_FIN__BANCO B,
       (VALUES (1, 1, 0, 0), (2, 2, 0, 0), (4, 4, 0, 0), (5, 5, 0, 0), (6, 6, 0, 0), (9, 9, 0, 0), (10, 18, 0, 0),
               (20, 2, 0, 0), (21, 3, 0, 0), (22, 6, 1, 0), (23, 15, 1, 0), (24, 17, 1, 0), (25, 9, 0, 1),
               (26, 10, 0, 1), (27, 12, 0, 0), (28, 13, 0, 0), (29, 14, 0, 0), (30, 19, 0, 0), (31, 23, 0, 0),
               (32, 28, 0, 0), (33, 32, 0, 0)) C;
UPDATE ZELTA_FIN__INSTRUCAO_BANCO SET CODIGO_INSTRUCAO = 8 WHERE CODIGO_BANCO = 341 AND CODIGO_INSTRUCAO_COBRANCA = 23;
UPDATE ZELTA_FIN__INSTRUCAO_BANCO SET CODIGO_INSTRUCAO = 16 WHERE CODIGO_BANCO = 341 AND CODIGO_INSTRUCAO_COBRANCA = 33;

-- Customers ----------------------------------------------------------------

INSERT INTO ZELTA_FIN__CLIENTE
    (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, TIPO_PESSOA, CPF_CNPJ, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CEP,
     ENDERECO_COBRANCA, BAIRRO_COBRANCA, CIDADE_COBRANCA, UF_COBRANCA, CEP_COBRANCA, FONE, EMAIL_FINANCEIRO)
VALUES
    (1, 'Ferragens Horizonte Ltda', 'Ferragens Horizonte', 'J', '45.997.418/0001-53', 'Rua das Acácias', '120', NULL,
        'Centro', 'São Paulo', 'SP', '01010-000', NULL, NULL, NULL, NULL, NULL, '(11) 3222-1010', 'contas@horizonte.com.br'),
    (2, 'Supermercado Bom Preço Ltda', 'Bom Preço', 'J', '07.526.557/0001-00', 'Avenida Brasil', '2300', 'Loja 1',
        'Jardim América', 'Ribeirão Preto', 'SP', '14020-260', 'Caixa Postal 455', 'Centro', 'Ribeirão Preto', 'SP', '14010-970',
        '(16) 3610-4400', 'financeiro@bompreco.com.br'),
    (3, 'Construtora Vale Verde S.A.', 'Vale Verde', 'J', '61.585.865/0001-51', 'Rua Voluntários da Pátria', '1500', '8º andar',
        'Santana', 'São Paulo', 'SP', '02011-300', NULL, NULL, NULL, NULL, NULL, '(11) 2971-8000', 'pagar@valeverde.com.br'),
    (4, 'Maria Aparecida dos Santos', 'Maria Aparecida', 'F', '529.982.247-25', 'Rua São João', '45', 'Casa 2',
        'Vila Nova', 'Campinas', 'SP', '13073-010', NULL, NULL, NULL, NULL, NULL, '(19) 99812-3344', NULL),
    (5, 'Auto Peças Rodovia Ltda ME', 'Auto Peças Rodovia', 'J', '18.236.120/0001-58', 'Rodovia Washington Luís', 'km 173', NULL,
        'Distrito Industrial', 'Rio Claro', 'SP', '13501-600', NULL, NULL, NULL, NULL, NULL, '(19) 3533-1212', 'compras@rodovia.com.br'),
    (6, 'Padaria Pão Dourado Ltda', 'Pão Dourado', 'J', '11.444.777/0001-61', 'Rua Coronel Oliveira Lima', '300', NULL,
        'Centro', 'Santo André', 'SP', '09010-000', NULL, NULL, NULL, NULL, NULL, '(11) 4990-2020', NULL),
    (7, 'João Carlos Pereira', 'João Carlos', 'F', '111.444.777-35', 'Avenida Andrade Neves', '780', 'Apto 52',
        'Botafogo', 'Campinas', 'SP', '13020-000', NULL, NULL, NULL, NULL, NULL, '(19) 98123-4567', 'jcpereira@email.com.br'),
    (8, 'Distribuidora Litoral Sul Ltda', 'Litoral Sul', 'J', '04.252.011/0001-10', 'Avenida Ana Costa', '255', 'Sala 14',
        'Gonzaga', 'Santos', 'SP', '11060-001', NULL, NULL, NULL, NULL, NULL, '(13) 3284-9090', 'financeiro@litoralsul.com.br');

-- Receivables --------------------------------------------------------------

INSERT INTO ZELTA_FIN__TITULO_RECEBER
    (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, NUMERO_TITULO_BANCO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE,
     CODIGO_REPRESENTANTE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, SEQUENCIAL_BORDERO, VALOR,
     MORA_DIARIA, MULTA, DESCONTO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, DATA_DESCONTO, DIAS_PROTESTO)
VALUES
    -- Bradesco, Serra Azul
    (1, '10231-1', '00000001001', 1, 1, 1, 11, 237, 1, 1, NULL, 1520.00, 0.0333, 2, NULL,
        '2026-11-10 00:00:00', '2026-12-10 00:00:00', '2026-12-10 00:00:00', NULL, 5),
    (2, '10231-2', '00000001002', 1, 1, 1, 11, 237, 1, 1, NULL, 1520.00, 0.0333, 2, NULL,
        '2026-11-10 00:00:00', '2027-01-10 00:00:00', '2027-01-10 00:00:00', NULL, 5),
    (3, '10232-1', '00000001003', 1, 1, 3, 12, 237, 1, 1, NULL, 8750.40, 0.0333, 2, NULL,
        '2026-11-11 00:00:00', '2026-12-11 00:00:00', '2026-12-11 00:00:00', NULL, 5),
    (4, '10233-1', '00000001004', 1, 1, 6, 11, 237, 1, 1, 1, 389.90, 0.0333, 2, NULL,
        '2026-11-12 00:00:00', '2026-12-12 00:00:00', '2026-12-12 00:00:00', NULL, NULL),
    (5, '10234-1', '00000001005', 1, 1, 2, 12, 237, 1, 1, NULL, 2400.00, 0.0333, 2, 5,
        '2026-11-12 00:00:00', '2026-12-15 00:00:00', '2026-12-15 00:00:00', '2026-12-05 00:00:00', 5),
    (6, '10235-1', '.', 1, 1, 4, 11, 237, 1, 1, NULL, 310.25, 0.0333, 2, NULL,
        '2026-11-13 00:00:00', '2026-12-13 00:00:00', '2026-12-13 00:00:00', NULL, NULL),
    (24, '10236-1', '00000001007', 1, 1, 8, 12, 237, 1, 1, 2, 4100.00, 0.0333, 2, NULL,
        '2026-11-13 00:00:00', '2027-01-13 00:00:00', '2027-01-13 00:00:00', NULL, NULL),
    -- Bradesco, Rio Claro
    (7, '55102-1', '00000002001', 2, 2, 5, NULL, 237, 2, 9, NULL, 980.00, 0.0333, 2, NULL,
        '2026-11-09 00:00:00', '2026-12-09 00:00:00', '2026-12-09 00:00:00', NULL, NULL),
    (8, '55103-1', '00000002002', 2, 2, 8, NULL, 237, 2, 9, NULL, 12300.00, 0.0333, 2, NULL,
        '2026-11-09 00:00:00', '2027-01-08 00:00:00', '2027-01-08 00:00:00', NULL, NULL),
    -- Banco do Brasil, Serra Azul
    (9, '10240-1', '12345670000000101', 1, 1, 1, 11, 1, 3, 2, NULL, 675.00, 0.0333, 2, NULL,
        '2026-11-14 00:00:00', '2026-12-14 00:00:00', '2026-12-14 00:00:00', NULL, NULL),
    (10, '10241-1', '12345670000000102', 1, 1, 3, 12, 1, 3, 2, NULL, 15890.00, 0.0333, 2, NULL,
        '2026-11-14 00:00:00', '2026-12-29 00:00:00', '2026-12-29 00:00:00', NULL, 10),
    (11, '10242-1', '12345670000000103', 1, 1, 7, 11, 1, 3, 2, NULL, 120.00, 0.0333, 2, NULL,
        '2026-11-15 00:00:00', '2026-12-15 00:00:00', '2026-12-15 00:00:00', NULL, NULL),
    -- Itaú, Serra Azul
    (12, '10250-1', '00012001', 1, 1, 2, 12, 341, 4, 3, NULL, 3200.00, 0.0333, 2, NULL,
        '2026-11-16 00:00:00', '2026-12-16 00:00:00', '2026-12-16 00:00:00', NULL, NULL),
    (13, '10250-2', '00012002', 1, 1, 2, 12, 341, 4, 3, NULL, 3200.00, 0.0333, 2, NULL,
        '2026-11-16 00:00:00', '2027-01-16 00:00:00', '2027-01-16 00:00:00', NULL, NULL),
    (14, '10251-1', '00012003', 1, 1, 6, 11, 341, 4, 3, NULL, 450.75, 0.0333, 2, NULL,
        '2026-11-17 00:00:00', '2026-12-17 00:00:00', '2026-12-17 00:00:00', NULL, NULL),
    -- Caixa, branch Campinas
    (15, '30010-1', '000000000001501', 3, 3, 4, NULL, 104, 5, 4, NULL, 870.00, 0.0333, 2, NULL,
        '2026-11-18 00:00:00', '2026-12-18 00:00:00', '2026-12-18 00:00:00', NULL, NULL),
    (16, '30011-1', '000000000001502', 3, 3, 7, NULL, 104, 5, 4, NULL, 1999.99, 0.0333, 2, NULL,
        '2026-11-18 00:00:00', '2027-01-18 00:00:00', '2027-01-18 00:00:00', NULL, NULL),
    -- Santander (PlugBoleto), Rio Claro
    (17, '55120-1', '0001701', 2, 2, 5, NULL, 33, 6, 5, NULL, 560.00, 0.0333, 2, NULL,
        '2026-11-19 00:00:00', '2026-12-19 00:00:00', '2026-12-19 00:00:00', NULL, NULL),
    (18, '55121-1', '0001702', 2, 2, 8, NULL, 33, 6, 5, NULL, 7430.10, 0.0333, 2, NULL,
        '2026-11-19 00:00:00', '2027-01-19 00:00:00', '2027-01-19 00:00:00', NULL, NULL),
    -- Sicredi (PlugBoleto), Serra Azul
    (19, '10260-1', '26200019', 1, 1, 6, 11, 748, 7, 6, NULL, 215.00, 0.0333, 2, NULL,
        '2026-11-20 00:00:00', '2026-12-20 00:00:00', '2026-12-20 00:00:00', NULL, NULL),
    (20, '10261-1', '26200020', 1, 1, 1, 11, 748, 7, 6, NULL, 1340.00, 0.0333, 2, NULL,
        '2026-11-20 00:00:00', '2027-01-20 00:00:00', '2027-01-20 00:00:00', NULL, NULL),
    -- Sicoob, Rio Claro
    (21, '55130-1', '0000021', 2, 2, 5, NULL, 756, 8, 7, NULL, 640.00, 0.0333, 2, NULL,
        '2026-11-21 00:00:00', '2026-12-21 00:00:00', '2026-12-21 00:00:00', NULL, NULL),
    -- Safra, Serra Azul
    (22, '10270-1', '00002201', 1, 1, 3, 12, 422, 9, 8, NULL, 25000.00, 0.0333, 2, NULL,
        '2026-11-21 00:00:00', '2027-01-21 00:00:00', '2027-01-21 00:00:00', NULL, NULL),
    -- Bradesco, Serra Azul: already received (the receipt below settles it)
    (23, '10220-1', '00000000999', 1, 1, 1, 11, 237, 1, 1, NULL, 730.00, 0.0333, 2, NULL,
        '2026-10-20 00:00:00', '2026-11-20 00:00:00', '2026-11-20 00:00:00', NULL, NULL);

INSERT INTO ZELTA_FIN__MOVIMENTO_BANCARIO
    (SEQUENCIAL_MOVIMENTO_BANCARIO, ORIGEM, CODIGO_HISTORICO, VALOR, SEQUENCIAL_CONTA_CORRENTE, DATA, DOCUMENTO, CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPRESA)
VALUES (1, 'R', 101, 730.00, 1, '2026-11-21 00:00:00', '10220-1', 'REC', 1);

INSERT INTO ZELTA_FIN__RECEBIMENTO_TITULO
    (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO,
     VALOR_LIQUIDO, ACRESCIMO1, CONTA_ACRESCIMO1, DESCONTO1, CONTA_DESCONTO1, USUARIO)
VALUES (1, 23, 1, 1, '2026-11-20 00:00:00', 730.00, 730.00, 0, NULL, 0, NULL, 'ZELTA$ADMIN');

-- Invoices and orders behind the first titles, and a boleto message.
INSERT INTO ZELTA_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SERIE, CODIGO_EMPRESA, DATA_EMISSAO, VALOR_TOTAL, CHAVE_ACESSO_NFE) VALUES
    (1, 10231, '1', 1, '2026-11-10 00:00:00', 3040.00, '35261111222333000181550010000102311000102318'),
    (2, 10232, '1', 1, '2026-11-11 00:00:00', 8750.40, '35261111222333000181550010000102321000102329');
INSERT INTO ZELTA_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_CLIENTE, DATA) VALUES
    (1, 5501, 1, '2026-11-03 00:00:00'),
    (2, 5502, 3, '2026-11-04 00:00:00');
INSERT INTO ZELTA_FIN__RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES
    (1, 1, 1), (2, 1, 1), (3, 2, 2);
UPDATE ZELTA_FIN__TITULO_RECEBER SET CHAVE_ACESSO_NFE = '35261111222333000181550010000102311000102318'
 WHERE SEQUENCIAL_TITULO_RECEBER IN (1, 2);
UPDATE ZELTA_FIN__TITULO_RECEBER SET CHAVE_ACESSO_NFE = '35261111222333000181550010000102321000102329'
 WHERE SEQUENCIAL_TITULO_RECEBER = 3;
INSERT INTO ZELTA_FIN__TITULO_RECEBER_BOLETO
    (SEQUENCIAL_TITULO_RECEBER, LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, MENSAGEM_COMPLETA, DATA_CRIACAO)
VALUES (1, 'Após o vencimento cobrar multa de 2%', 'Juros de 0,0333% ao dia',
        'Após o vencimento cobrar multa de 2%' || char(13) || char(10) || 'Juros de 0,0333% ao dia', '2026-11-10 00:00:00');

-- The first remittance of the Bradesco account, with its entries.
INSERT INTO ZELTA_FIN__REMESSA (SEQUENCIAL_REMESSA, CODIGO_BANCO, CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, NUMERO_REMESSA, DATA, NOME_ARQUIVO)
VALUES (1, 237, 1, 1, 1, '2026-11-14 09:30:00', NULL);
INSERT INTO ZELTA_FIN__INSTRUCAO_TITULO
    (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, USUARIO, SEQUENCIAL_REMESSA)
VALUES
    (1, 1, 1, '2026-11-14 00:00:00', 'ZELTA$ADMIN', 1),
    (2, 2, 1, '2026-11-14 00:00:00', 'ZELTA$ADMIN', 1),
    (3, 3, 1, '2026-11-14 00:00:00', 'ZELTA$ADMIN', 1),
    (4, 4, 1, '2026-11-14 00:00:00', 'ZELTA$ADMIN', 1),
    (5, 5, 1, '2026-11-14 00:00:00', 'ZELTA$ADMIN', 1);

-- Sequences continue after the keys used above.
UPDATE COB_SEQUENCE SET LAST_VALUE = 24 WHERE NAME = 'ZELTA_FIN.SQ_TITULO_RECEBER';
UPDATE COB_SEQUENCE SET LAST_VALUE = 1 WHERE NAME = 'ZELTA_FIN.SQ_MOVIMENTO_BANCARIO';
UPDATE COB_SEQUENCE SET LAST_VALUE = 1 WHERE NAME = 'ZELTA_FIN.SQ_RECEB_TITULO';
UPDATE COB_SEQUENCE SET LAST_VALUE = 1 WHERE NAME = 'ZELTA_FIN.SQ_REMESSA';
UPDATE COB_SEQUENCE SET LAST_VALUE = 5 WHERE NAME = 'ZELTA_FIN.SQ_INSTRUCAO_TITULO';

-- Two banks that return in the Itaú layout, with Itaú's occurrence codes, and
-- one account of Serra Azul at each (agency and account keys name the bank).
INSERT INTO ZELTA_FIN__BANCO
    (CODIGO_BANCO, NOME, PREFIXO_RETORNO, EXTENSAO_RETORNO, RETORNO_COBRANCA_ELETRONICA, REMESSA_COBRANCA_ELETRONICA, OBSERVACAO_BOLETO)
VALUES
    (208, 'Banco UBS Pactual S.A.', 'UP', 'RET', 'ex_importa_retorno_cobranca_ubspactual', 'ex_gera_remessa_cobranca_ubspactual', NULL),
    (653, 'Banco Voiter S.A.', 'VO', 'RET', 'ex_importa_retorno_cobranca_voiter', 'ex_gera_remessa_cobranca_voiter', NULL);
INSERT INTO ZELTA_FIN__AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, NOME, CIDADE, UF) VALUES
    (208, 208, '0001', NULL, 'UBS Pactual São Paulo', 'São Paulo', 'SP'),
    (653, 653, '0001', NULL, 'Voiter São Paulo', 'São Paulo', 'SP');
INSERT INTO ZELTA_FIN__CONTA_CORRENTE
    (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, NUMERO_CONTA, DIGITO, NOME, ATIVA,
     CODIGO_EMPRESA_BANCO, IDENTIFICACAO_EMPRESA_COBRANCA, CODIGO_CEDENTE, DIGITO_CEDENTE, POSTO_AGENCIA,
     RETORNO_COBRANCA_ELETRONICA, VALIDA_PREFIXO_EXT_RETORNO, LAYOUT_REMESSA, LAYOUT_RETORNO, TIPO_REMESSA,
     RETORNO_DATA_BAIXA_TITULO, DIAS_PROTESTO, NUMERO_REMESSA)
VALUES
    (208, 208, 1, 77001, '3', 'UBS Pactual Cobrança Serra Azul', 'S', NULL, '0001770013', '77001', '3', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (653, 653, 1, 65301, '2', 'Voiter Cobrança Serra Azul', 'S', NULL, '0001653012', '65301', '2', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0);
INSERT INTO ZELTA_FIN__CONTA_CORRENTE_RETORNO
    (SEQUENCIAL_CONTA_CORRENTE, CODIGO_CARTEIRA, SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO_BANCARIO, CODIGO_TIPO_BAIXA)
VALUES
    (208, NULL, 208, 101, 1),
    (653, NULL, 653, 101, 1);
INSERT INTO ZELTA_FIN__INSTRUCAO_BANCO
    (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO, LIQUIDA_TITULO, RETORNA_TIT_CARTEIRA_COBRANCA)
SELECT B.CODIGO_BANCO, I.CODIGO_INSTRUCAO_COBRANCA, I.CODIGO_INSTRUCAO, I.LIQUIDA_TITULO, I.RETORNA_TIT_CARTEIRA_COBRANCA
  FROM ZELTA_FIN__INSTRUCAO_BANCO I, ZELTA_FIN__BANCO B
 WHERE I.CODIGO_BANCO = 341 AND B.CODIGO_BANCO IN (208, 653);
