-- Demonstration data of the host stand-in: two companies and a branch, every
-- bank whose returns the library reads with agencies and accounts, the
-- collection instructions, company parameters and some twenty open receivables
-- with their customers.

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

-- The other banks whose returns the library reads ---------------------------
-- One account of Serra Azul at each (agency and account keys are 1000 plus
-- the bank code), the bank naming its importer and the prefix and extension
-- of its return files. Inserted before the instructions below, so each gets
-- the usual codes.

INSERT INTO ZELTA_FIN__BANCO
    (CODIGO_BANCO, NOME, PREFIXO_RETORNO, EXTENSAO_RETORNO, RETORNO_COBRANCA_ELETRONICA, REMESSA_COBRANCA_ELETRONICA, OBSERVACAO_BOLETO)
VALUES
    (4, 'Banco do Nordeste do Brasil S.A.', 'BNB', 'RET', 'ex_importa_retorno_cobranca_banconordeste', 'ex_gera_remessa_cobranca_banconordeste', NULL),
    (21, 'Banestes S.A.', 'BAN', 'RET', 'ex_importa_retorno_cobranca_banestes', 'ex_gera_remessa_cobranca_banestes', NULL),
    (107, 'Banco Bocom BBM S.A.', 'BBM', 'RET', 'ex_importa_retorno_cobranca_bocombbm', 'ex_gera_remessa_cobranca_bocombbm', NULL),
    (224, 'Banco Fibra S.A.', 'FIB', 'RET', 'ex_importa_retorno_cobranca_fibra', 'ex_gera_remessa_cobranca_fibra', NULL),
    (229, 'Banco Cruzeiro do Sul S.A.', 'CZ', 'RET', 'ex_importa_retorno_cobranca_cruzeirodosul', 'ex_gera_remessa_cobranca_cruzeirodosul', NULL),
    (246, 'Banco ABC Brasil S.A.', 'ABC', 'RET', 'ex_importa_retorno_cobranca_abc_brasil', 'ex_gera_remessa_cobranca_abc_brasil', NULL),
    (320, 'Banco BIC S.A.', 'BIC', 'RET', 'ex_importa_retorno_cobranca_bic', 'ex_gera_remessa_cobranca_bic', NULL),
    (329, 'QI Sociedade de Crédito Direto S.A.', 'QI', 'RET', 'ex_importa_retorno_cobranca_qi_quata', 'ex_gera_remessa_cobranca_qi_quata', NULL),
    (348, 'Sifra / Opinião Securitizadora', 'OP', 'RET', 'ex_importa_retorno_cobranca_sifra_opiniao', 'ex_gera_remessa_cobranca_sifra_opiniao', NULL),
    (399, 'HSBC Bank Brasil S.A.', 'HS', 'RET', 'ex_importa_retorno_cobranca_hsbc', 'ex_gera_remessa_cobranca_hsbc', NULL),
    (409, 'Unibanco S.A.', 'UNI', 'RET', 'ex_importa_retorno_cobranca_unibanco', 'ex_gera_remessa_cobranca_unibanco', NULL),
    (453, 'Banco Rural S.A.', 'RUR', 'RET', 'ex_importa_retorno_cobranca_rural', 'ex_gera_remessa_cobranca_rural', NULL),
    (457, 'UY3 Sociedade de Crédito Direto S/A', 'UY3', 'RET', 'ex_importa_retorno_cobranca_uy3', 'ex_gera_remessa_cobranca_uy3', NULL),
    (604, 'Banco Industrial do Brasil S.A.', 'IND', 'RET', 'ex_importa_retorno_cobranca_industrial_brasil', 'ex_gera_remessa_cobranca_industrial_brasil', NULL),
    (611, 'Banco Paulista S.A.', 'PAU', 'RET', 'ex_importa_retorno_cobranca_paulista', 'ex_gera_remessa_cobranca_paulista', NULL),
    (633, 'Banco Rendimento S.A.', 'REN', 'RET', 'ex_importa_retorno_cobranca_rendimento', 'ex_gera_remessa_cobranca_rendimento', NULL),
    (637, 'Banco Sofisa S.A.', 'SOF', 'RET', 'ex_importa_retorno_cobranca_sofisa', 'ex_gera_remessa_cobranca_sofisa', NULL),
    (638, 'Banco Prosper S.A.', 'PRO', 'RET', 'ex_importa_retorno_cobranca_prosper', 'ex_gera_remessa_cobranca_prosper', NULL),
    (643, 'Banco Pine S.A.', 'PIN', 'RET', 'ex_importa_retorno_cobranca_pine', 'ex_gera_remessa_cobranca_pine', NULL),
    (655, 'Banco Votorantim S.A.', 'VOT', 'RET', 'ex_importa_retorno_cobranca_votorantim', 'ex_gera_remessa_cobranca_votorantim', NULL),
    (707, 'Banco Daycoval S.A.', 'DAY', 'RET', 'ex_importa_retorno_cobranca_daycoval', 'ex_gera_remessa_cobranca_daycoval', NULL),
    (745, 'Banco Citibank S.A.', 'CIT', 'RET', 'ex_importa_retorno_cobranca_citibank', 'ex_gera_remessa_cobranca_citibank', NULL);

INSERT INTO ZELTA_FIN__AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, NOME, CIDADE, UF) VALUES
    (1004, 4, '0001', NULL, 'Nordeste São Paulo', 'São Paulo', 'SP'),
    (1021, 21, '0001', NULL, 'Banestes São Paulo', 'São Paulo', 'SP'),
    (1107, 107, '0001', NULL, 'Bocom BBM São Paulo', 'São Paulo', 'SP'),
    (1224, 224, '0001', NULL, 'Fibra São Paulo', 'São Paulo', 'SP'),
    (1229, 229, '0001', NULL, 'Cruzeiro do Sul São Paulo', 'São Paulo', 'SP'),
    (1246, 246, '0001', NULL, 'ABC Brasil São Paulo', 'São Paulo', 'SP'),
    (1320, 320, '0001', NULL, 'BIC São Paulo', 'São Paulo', 'SP'),
    (1329, 329, '0001', NULL, 'QI SCD São Paulo', 'São Paulo', 'SP'),
    (1348, 348, '0001', NULL, 'Sifra São Paulo', 'São Paulo', 'SP'),
    (1399, 399, '0001', NULL, 'HSBC São Paulo', 'São Paulo', 'SP'),
    (1409, 409, '0001', NULL, 'Unibanco São Paulo', 'São Paulo', 'SP'),
    (1453, 453, '0001', NULL, 'Rural São Paulo', 'São Paulo', 'SP'),
    (1457, 457, '0001', NULL, 'UY3 São Paulo', 'São Paulo', 'SP'),
    (1604, 604, '0001', NULL, 'Industrial do Brasil São Paulo', 'São Paulo', 'SP'),
    (1611, 611, '0001', NULL, 'Paulista São Paulo', 'São Paulo', 'SP'),
    (1633, 633, '0001', NULL, 'Rendimento São Paulo', 'São Paulo', 'SP'),
    (1637, 637, '0001', NULL, 'Sofisa São Paulo', 'São Paulo', 'SP'),
    (1638, 638, '0001', NULL, 'Prosper São Paulo', 'São Paulo', 'SP'),
    (1643, 643, '0001', NULL, 'Pine São Paulo', 'São Paulo', 'SP'),
    (1655, 655, '0001', NULL, 'Votorantim São Paulo', 'São Paulo', 'SP'),
    (1707, 707, '0001', NULL, 'Daycoval São Paulo', 'São Paulo', 'SP'),
    (1745, 745, '0001', NULL, 'Citibank São Paulo', 'São Paulo', 'SP');

INSERT INTO ZELTA_FIN__CONTA_CORRENTE
    (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, NUMERO_CONTA, DIGITO, NOME, ATIVA,
     CODIGO_EMPRESA_BANCO, IDENTIFICACAO_EMPRESA_COBRANCA, CODIGO_CEDENTE, DIGITO_CEDENTE, POSTO_AGENCIA,
     RETORNO_COBRANCA_ELETRONICA, VALIDA_PREFIXO_EXT_RETORNO, LAYOUT_REMESSA, LAYOUT_RETORNO, TIPO_REMESSA,
     RETORNO_DATA_BAIXA_TITULO, DIAS_PROTESTO, NUMERO_REMESSA)
VALUES
    (1004, 1004, 1, 50004, '1', 'Nordeste Cobrança Serra Azul', 'S', NULL, '500041', '50004', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1021, 1021, 1, 50021, '1', 'Banestes Cobrança Serra Azul', 'S', NULL, '500211', '50021', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1107, 1107, 1, 50107, '1', 'Bocom BBM Cobrança Serra Azul', 'S', NULL, '501071', '50107', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1224, 1224, 1, 50224, '1', 'Fibra Cobrança Serra Azul', 'S', NULL, '502241', '50224', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1229, 1229, 1, 50229, '1', 'Cruzeiro do Sul Cobrança Serra Azul', 'S', NULL, '502291', '50229', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1246, 1246, 1, 50246, '1', 'ABC Brasil Cobrança Serra Azul', 'S', NULL, '502461', '50246', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1320, 1320, 1, 50320, '1', 'BIC Cobrança Serra Azul', 'S', NULL, '503201', '50320', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1329, 1329, 1, 50329, '1', 'QI SCD Cobrança Serra Azul', 'S', NULL, '503291', '50329', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1348, 1348, 1, 50348, '1', 'Sifra Cobrança Serra Azul', 'S', NULL, '503481', '50348', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1399, 1399, 1, 50399, '1', 'HSBC Cobrança Serra Azul', 'S', NULL, '503991', '50399', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1409, 1409, 1, 50409, '1', 'Unibanco Cobrança Serra Azul', 'S', NULL, '504091', '50409', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1453, 1453, 1, 50453, '1', 'Rural Cobrança Serra Azul', 'S', NULL, '504531', '50453', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1457, 1457, 1, 50457, '1', 'UY3 Cobrança Serra Azul', 'S', NULL, '504571', '50457', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1604, 1604, 1, 50604, '1', 'Industrial do Brasil Cobrança Serra Azul', 'S', NULL, '506041', '50604', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1611, 1611, 1, 50611, '1', 'Paulista Cobrança Serra Azul', 'S', NULL, '506111', '50611', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1633, 1633, 1, 50633, '1', 'Rendimento Cobrança Serra Azul', 'S', NULL, '506331', '50633', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1637, 1637, 1, 50637, '1', 'Sofisa Cobrança Serra Azul', 'S', NULL, '506371', '50637', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1638, 1638, 1, 50638, '1', 'Prosper Cobrança Serra Azul', 'S', NULL, '506381', '50638', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1643, 1643, 1, 50643, '1', 'Pine Cobrança Serra Azul', 'S', NULL, '506431', '50643', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1655, 1655, 1, 50655, '1', 'Votorantim Cobrança Serra Azul', 'S', NULL, '506551', '50655', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1707, 1707, 1, 50707, '1', 'Daycoval Cobrança Serra Azul', 'S', NULL, '507071', '50707', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (1745, 1745, 1, 50745, '1', 'Citibank Cobrança Serra Azul', 'S', NULL, '507451', '50745', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0);

-- A bank read by more than one importer: the other importers are named by
-- accounts of their own (keys from 2001, account number 49000 plus the key;
-- the screen finds the importer by the number, so it is unique at the bank),
-- at another company wherever Serra Azul already banks there, so that the bank
-- alone still picks Serra Azul's one account.
INSERT INTO ZELTA_FIN__CONTA_CORRENTE
    (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, NUMERO_CONTA, DIGITO, NOME, ATIVA,
     CODIGO_EMPRESA_BANCO, IDENTIFICACAO_EMPRESA_COBRANCA, CODIGO_CEDENTE, DIGITO_CEDENTE, POSTO_AGENCIA,
     RETORNO_COBRANCA_ELETRONICA, VALIDA_PREFIXO_EXT_RETORNO, LAYOUT_REMESSA, LAYOUT_RETORNO, TIPO_REMESSA,
     RETORNO_DATA_BAIXA_TITULO, DIAS_PROTESTO, NUMERO_REMESSA)
VALUES
    (2001, 3, 2, 51001, '1', 'BB FIDC Exodus Rio Claro', 'S', NULL, '510011', '51001', '1', NULL,
        'ex_importa_retorno_cobranca_fidcs_exodus', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2002, 6, 3, 51002, '1', 'Santander Banespa Campinas', 'S', NULL, '510021', '51002', '1', NULL,
        'ex_importa_retorno_cobranca_banespa', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2003, 5, 1, 51003, '1', 'Caixa Cobrança Serra Azul', 'S', NULL, '510031', '51003', '1', NULL,
        'ex_importa_retorno_cobranca_caixav2', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2004, 2, 2, 51004, '1', 'Athena (Bradesco) Rio Claro', 'S', NULL, '510041', '51004', '1', NULL,
        'ex_importa_retorno_cobranca_athena', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2005, 2, 2, 51005, '1', 'Sulinvest (Bradesco) Rio Claro', 'S', NULL, '510051', '51005', '1', NULL,
        'ex_importa_retorno_cobranca_sulinvest', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2006, 2, 2, 51006, '1', 'ValeCred (Bradesco) Rio Claro', 'S', NULL, '510061', '51006', '1', NULL,
        'ex_importa_retorno_cobranca_vale_cred', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2007, 2, 2, 51007, '1', 'Red Factoring (Bradesco) Rio Claro', 'S', NULL, '510071', '51007', '1', NULL,
        'ex_importa_retorno_RedFactoring', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2008, 2, 2, 51008, '1', 'Factoring NA (Bradesco) Rio Claro', 'S', NULL, '510081', '51008', '1', NULL,
        'ex_importa_retorno_cobranca_factoring_na', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2009, 2, 2, 51009, '1', 'TrendBank (Bradesco) Rio Claro', 'S', NULL, '510091', '51009', '1', NULL,
        'ex_importa_retorno_cobranca_trend_bank', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2010, 2, 2, 51010, '1', 'Credit Partners (Bradesco) Rio Claro', 'S', NULL, '510101', '51010', '1', NULL,
        'ex_importa_retorno_cobranca_creditpartners', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2011, 4, 2, 51011, '1', 'Kobold (Itaú) Rio Claro', 'S', NULL, '510111', '51011', '1', NULL,
        'ex_importa_retorno_cobranca_kobold', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2012, 4, 3, 51012, '1', 'Itaú CNAB 240 Campinas', 'S', NULL, '510121', '51012', '1', NULL,
        'ex_importa_retorno_cobranca_cnab240', 1, 0, 0, 'SM', NULL, NULL, 0),
    (2013, 9, 2, 51013, '1', 'Safra Cobrança Rio Claro', 'S', NULL, '510131', '51013', '1', NULL,
        'ex_importa_retorno_cobranca_safrav1', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2014, 653, 2, 51014, '1', 'Indusval (Voiter) Rio Claro', 'S', NULL, '510141', '51014', '1', NULL,
        'ex_importa_retorno_cobranca_indusval', 1, 1, 1, 'SM', NULL, NULL, 0),
    -- Sicoob's CNAB 400 files (Rio Claro's account reads CNAB 240)
    (2015, 8, 1, 51015, '1', 'Sicoob Cobrança Serra Azul', 'S', NULL, '510151', '51015', '1', NULL,
        NULL, 1, 1, 1, 'SM', NULL, NULL, 0),
    (2016, 1224, 2, 51016, '1', 'Fibra Cobrança Rio Claro', 'S', NULL, '510161', '51016', '1', NULL,
        'ex_importa_retorno_cobranca_fibrav3', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2017, 1224, 3, 51017, '1', 'Fibra Cobrança Campinas', 'S', NULL, '510171', '51017', '1', NULL,
        'ex_importa_retorno_cobranca_fibrav4', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2018, 1246, 2, 51018, '1', 'ABC Brasil correspondente Rio Claro', 'S', NULL, '510181', '51018', '1', NULL,
        'ex_importa_retorno_cobranca_correspondente_autbank', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2019, 1637, 2, 51019, '1', 'Sofisa Cobrança Rio Claro', 'S', NULL, '510191', '51019', '1', NULL,
        'ex_importa_retorno_cobranca_sofisa_v2', 1, 1, 1, 'SM', NULL, NULL, 0),
    (2020, 1707, 2, 51020, '1', 'Daycoval Cobrança Rio Claro', 'S', NULL, '510201', '51020', '1', NULL,
        'ex_importa_retorno_cobranca_daycoval_102018', 1, 1, 1, 'SM', NULL, NULL, 0);

-- Each of them settles its receipts into itself.
INSERT INTO ZELTA_FIN__CONTA_CORRENTE_RETORNO
    (SEQUENCIAL_CONTA_CORRENTE, CODIGO_CARTEIRA, SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO_BANCARIO, CODIGO_TIPO_BAIXA)
SELECT SEQUENCIAL_CONTA_CORRENTE, NULL, SEQUENCIAL_CONTA_CORRENTE, 101, 1
  FROM ZELTA_FIN__CONTA_CORRENTE
 WHERE SEQUENCIAL_CONTA_CORRENTE BETWEEN 1000 AND 2999;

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
