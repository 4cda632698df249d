// The statements the library sends to the host, recorded on its real roads
// (remittances written with a database, a return imported and processed, the
// register and detail screens' models), each translated and prepared on the
// stand-in. The hand-written statements below are dialect cases: constructs
// of the host's SQL worth keeping, and the seeds of the dialect fuzzer.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "data/global_library.h"
#include "data_module/stand_in.h"
#include "db/client_dataset.h"
#include "db/connection.h"
#include "db/oracle_dialect.h"
#include "db/sqlite_backend.h"
#include "host/export_table.h"
#include "hostdb/host_database.h"
#include "remessa/entrada_remessa.h"
#include "remessa/golden_com_banco.h"
#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/processamento.h"
#include "sqlite_fixture.h"

namespace cob::hostdb::test {
namespace {

// Each entry goes through the first test below once, in this order. Every bind parameter is set to
// integer 1, and the entry is opened as a query or executed by its first word. The raw-string
// delimiter keeps the quotes, accents and line breaks of each text exactly as written, so the
// entries that begin with a space or a newline test the translator's handling of that leading
// whitespace too.
const std::vector<std::string> kDialectCases = {
    R"sql(select a.*, c.nome, decode(a.situacao, 'O', 'OK', 'R', 'Rejeitado', '') desc_situacao, c.LAYOUT_REMESSA, c.LAYOUT_RETORNO, t.data_baixa from zelta_fin.arquivo_retorno a, zelta_fin.conta_corrente c, zelta_fin.titulo_receber t where a.sequencial_retorno = :sequencial_retorno and a.sequencial_conta_corrente = c.sequencial_conta_corrente (+) and a.sequencial_titulo_receber = t.sequencial_titulo_receber (+))sql",
    R"sql(SELECT NVL(C.VALIDA_PREFIXO_EXT_RETORNO,0)VALIDA_PREFIXO_EXT_RETORNO FROM ZELTA_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA)sql",
    R"sql(SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE)sql",
    R"sql(SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'1234567890',' '),' '),' ','')) = TO_NUMBER(REPLACE(TRANSLATE(:NOSSO_NUMERO,TRANSLATE(:NOSSO_NUMERO,'1234567890',' '),' '),' ','')) AND (CODIGO_BANCO = :BANCO OR BANCO_CORRESPONDENTE = :BANCO) AND (SEQUENCIAL_CONTA_CORRENTE = DECODE(NVL(:SEQCONTA,0),0,SEQUENCIAL_CONTA_CORRENTE,:SEQCONTA) OR SEQ_CONTA_CORRESPONDENTE = DECODE(NVL(:SEQCONTA,0),0,SEQ_CONTA_CORRESPONDENTE ,:SEQCONTA)))sql",
    R"sql(SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE TO_NUMBER(REPLACE(TRANSLATE(NUMERO_TITULO_BANCO,TRANSLATE(NUMERO_TITULO_BANCO,'0123456789',' '),' '),' ','')) = TO_NUMBER(REPLACE(TRANSLATE(:NOSSO_NUMERO,TRANSLATE(:NOSSO_NUMERO,'0123456789',' '),' '),' ','')) AND (CODIGO_BANCO = :BANCO OR BANCO_CORRESPONDENTE = :BANCO))sql",
    R"sql(SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER WHERE IDENTIFICADOR_TITULO_BANCO = :CHAVE)sql",
    R"sql(SELECT T.SEQUENCIAL_CONTA_LIQUIDACAO FROM TABLE(ZELTA_FIN.PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO(:P_SEQUENCIAL_CONTA_CORRENTE, :P_SEQUENCIAL_TITULO_RECEBER, :P_CARTEIRA_BANCO)) T)sql",
    R"sql(SELECT /*PRG #7885*/ Zelta_fin.pkg_instrucao_cobranca.Troca_Instrucao_Cobranca( :Banco, :Instrucao,'RET' ) Instrucao_Retorno FROM dual)sql",
    R"sql(SELECT NVL(IB.LIQUIDA_TITULO,0)LIQUIDA_TITULO FROM ZELTA_FIN.INSTRUCAO_COBRANCA IC, ZELTA_FIN.INSTRUCAO_BANCO IB WHERE IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA AND NVL(IC.GERA_REMESSA,0) = 0 AND IB.CODIGO_BANCO = :P_CODIGO_BANCO AND IB.CODIGO_INSTRUCAO = :P_INSTRUCAO)sql",
    R"sql(SELECT B.CODIGO_BANCO, B.NOME, NVL(TRIM(CC.RETORNO_COBRANCA_ELETRONICA), B.RETORNO_COBRANCA_ELETRONICA) RETORNO_COBRANCA_ELETRONICA, NVL(TRIM(CC.PREFIXO_RETORNO), B.PREFIXO_RETORNO) PREFIXO_RETORNO, NVL(TRIM(CC.EXTENSAO_RETORNO), B.EXTENSAO_RETORNO) EXTENSAO_RETORNO, NVL(TRIM(CC.PREFIXO_RETORNO_SEM_PONTO), TRIM(REPLACE(B.PREFIXO_RETORNO, '.', ''))) PREFIXO_RETORNO_SEM_PONTO, NVL(CC.UTILIZA_COBREBEMX, 0) UTILIZA_COBREBEMX, CC.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.BANCO B, (SELECT C.RETORNO_COBRANCA_ELETRONICA, C.PREFIXO_RETORNO, C.EXTENSAO_RETORNO, TRIM(REPLACE(C.PREFIXO_RETORNO, '.', '')) PREFIXO_RETORNO_SEM_PONTO, C.UTILIZA_COBREBEMX, C.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO AND C.NUMERO_CONTA = DECODE(:NUMERO_CONTA,0,C.NUMERO_CONTA,:NUMERO_CONTA)) CC WHERE B.CODIGO_BANCO = :CODIGO_BANCO AND ROWNUM = 1)sql",
    R"sql(SELECT R.SEQUENCIAL_RETORNO, R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.DATA, R.NOME_ARQUIVO, R.SEQUENCIAL_CONTA_CORRENTE, R.SITUACAO_PLUGBOLETO, R.TOKEN_RETORNO_PLUGBOLETO, R.EXCLUIDO, B.NOME NOME_BANCO, MAX(NVL(LOG.PROCESSADO,0)) PROCESSADO, SUM(LOG.IMPORTADOS) REGISTROS_IMPORTADOS, SUM(LOG.REJEITADOS) REGISTROS_REJEITADOS, NVL(SUM(NVL(LOG.EXCLUIDO,0)),0) REGISTROS_EXCLUIDOS, SUM(LOG.REJEITADOS + LOG.IMPORTADOS + NVL(LOG.EXCLUIDO,0)) TOTAL_REGISTROS, CC.NUMERO_CONTA, DECODE(NVL(R.EXCLUIDO,0),1,'Excluída',DECODE(NVL(MAX(NVL(LOG.PROCESSADO,0)),0),0,'Pendente','Processada'))SITUACAO FROM ZELTA_FIN.RETORNO R, ZELTA_FIN.LOG_RETORNO LOG, ZELTA_FIN.BANCO B, ZELTA_FIN.CONTA_CORRENTE CC WHERE R.CODIGO_BANCO = B.CODIGO_BANCO AND R.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE(+) AND R.SEQUENCIAL_RETORNO = LOG.SEQUENCIAL_RETORNO (+) AND R.CODIGO_EMPRESA = :EMPRESA AND R.CODIGO_BANCO = :BANCO AND TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL GROUP BY R.SEQUENCIAL_RETORNO, R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.DATA, R.NOME_ARQUIVO, R.SEQUENCIAL_CONTA_CORRENTE, R.SITUACAO_PLUGBOLETO, R.TOKEN_RETORNO_PLUGBOLETO, B.NOME, CC.NUMERO_CONTA, R.EXCLUIDO ORDER BY R.DATA DESC, R.SEQUENCIAL_RETORNO DESC)sql",
    R"sql(SELECT * FROM( SELECT 0 CODIGO_EMPRESA, '< Todas >' RAZAO_SOCIAL FROM DUAL UNION ALL SELECT CODIGO_EMPRESA, ('('||TO_CHAR(CODIGO_EMPRESA,'09')||') '||RAZAO_SOCIAL) RAZAO_SOCIAL FROM ZELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT * FROM ZELTA.EMPRESAS_PERMITIDAS) )ORDER BY RAZAO_SOCIAL)sql",
    R"sql(SELECT /*PRG #7884*/ DIRETORIO_RETORNO FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)sql",
    R"sql(UPDATE ZELTA_FIN.PARAMETROS SET DIRETORIO_RETORNO = :DIRETORIO WHERE CODIGO_EMPRESA = :EMPRESA)sql",
    R"sql(SELECT COUNT(1) QTD FROM (SELECT DECODE(NVL(R.EXCLUIDO, 0), 1, 'Excluída', DECODE(NVL(MAX(NVL(LOG.PROCESSADO, 0)), 0), 0, 'Pendente', 'Processada')) SITUACAO FROM ZELTA_FIN.RETORNO R, ZELTA_FIN.LOG_RETORNO LOG, ZELTA_FIN.BANCO B, ZELTA_FIN.CONTA_CORRENTE CC WHERE R.CODIGO_BANCO = B.CODIGO_BANCO AND R.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE AND R.SEQUENCIAL_RETORNO = LOG.SEQUENCIAL_RETORNO(+) AND R.CODIGO_EMPRESA = :EMPRESA GROUP BY R.SEQUENCIAL_RETORNO, R.EXCLUIDO) RR WHERE RR.SITUACAO = 'Pendente')sql",
    R"sql(SELECT RR.* FROM (SELECT R.CODIGO_BANCO, B.NOME DESCRICAO_BANCO, CC.NUMERO_CONTA, R.SEQUENCIAL_CONTA_CORRENTE, R.SEQUENCIAL_RETORNO, R.DATA, TRUNC(R.DATA) DATA_RETORNO, DECODE(NVL(R.EXCLUIDO, 0), 1, 'Excluída', DECODE(NVL(MAX(NVL(LOG.PROCESSADO, 0)), 0), 0, 'Pendente', 'Processada')) SITUACAO FROM ZELTA_FIN.RETORNO R, ZELTA_FIN.LOG_RETORNO LOG, ZELTA_FIN.BANCO B, ZELTA_FIN.CONTA_CORRENTE CC WHERE R.CODIGO_BANCO = B.CODIGO_BANCO AND R.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE AND R.SEQUENCIAL_RETORNO = LOG.SEQUENCIAL_RETORNO(+) AND R.CODIGO_EMPRESA = :EMPRESA GROUP BY R.CODIGO_BANCO, B.NOME, CC.NUMERO_CONTA, R.SEQUENCIAL_CONTA_CORRENTE, R.SEQUENCIAL_RETORNO, R.DATA, R.EXCLUIDO ) RR WHERE RR.SITUACAO = 'Pendente' ORDER BY RR.DATA_RETORNO)sql",
    R"sql(SELECT BANCO_PADRAO FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)sql",
    R"sql(SELECT 1 FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO AND NVL(A.EXCLUIDO,0) = 0)sql",
    R"sql(SELECT COUNT(1) QTD FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO AND NVL(A.EXCLUIDO,0) = 1)sql",
    R"sql(UPDATE /*PRG #7884*/ ZELTA_FIN.LOG_RETORNO LOG SET LOG.EXCLUIDO = NVL(:EXCLUIDO,0) WHERE LOG.SEQUENCIAL_RETORNO = :RETORNO)sql",
    R"sql(SELECT COUNT(1) QTD FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO)sql",
    R"sql(SELECT 1 FROM ZELTA_FIN.ARQUIVO_RETORNO A WHERE A.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO)sql",
    R"sql(DELETE /*PRG #7884*/ FROM ZELTA_FIN.LOG_RETORNO LOG WHERE LOG.SEQUENCIAL_RETORNO = :RETORNO)sql",
    R"sql(SELECT B.CODIGO_BANCO, B.NOME, B.RETORNO_COBRANCA_ELETRONICA RETORNO_COBRANCA_ELETRONICA, B.PREFIXO_RETORNO PREFIXO_RETORNO, B.EXTENSAO_RETORNO EXTENSAO_RETORNO, TRIM(REPLACE(B.PREFIXO_RETORNO, '.', '')) PREFIXO_RETORNO_SEM_PONTO, NVL((SELECT MAX(NVL(C.UTILIZA_COBREBEMX, 0)) FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO AND ROWNUM = 1), 0) UTILIZA_COBREBEMX, NVL((SELECT 1 FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.RETORNO_COBRANCA_ELETRONICA IS NOT NULL AND A.CODIGO_BANCO = :CODIGO_BANCO AND ROWNUM = 1), 0) RETORNO_COBRANCA_CONTA, (SELECT COUNT(C.LAYOUT_REMESSA) FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = B.CODIGO_BANCO AND C.LAYOUT_REMESSA = 0 ) POSSUI_CNAB240 FROM ZELTA_FIN.BANCO B WHERE B.CODIGO_BANCO = :CODIGO_BANCO)sql",
    R"sql(SELECT C.UTILIZA_COBREBEMX, A.CODIGO_AGENCIA, A.DIGITO DIGITO_AGENCIA, C.NUMERO_CONTA, C.DIGITO DIGITO_CONTA, C.SEQUENCIAL_CONTA_CORRENTE, C.NOME, C.LAYOUT_REMESSA, C.LAYOUT_RETORNO, COUNT(1) OVER() QTDE FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO AND C.NUMERO_CONTA = DECODE(:NUMERO_CONTA, 0, C.NUMERO_CONTA, :NUMERO_CONTA) AND ((C.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR (C.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM ZELTA_FIS.FILIAL E WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))) AND C.SEQUENCIAL_CONTA_CORRENTE = DECODE(:SEQUENCIAL_CONTA_CORRENTE, 0, C.SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_CORRENTE) AND C.ATIVA = 'S')sql",
    R"sql(SELECT TIPO_REMESSA FROM ZELTA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL)sql",
    R"sql(SELECT CC.SEQUENCIAL_CONTA_CORRENTE FROM ZELTA_FIN.CONTA_CORRENTE CC ,ZELTA_FIN.AGENCIA AG WHERE CC.SEQUENCIAL_AGENCIA = AG.SEQUENCIAL_AGENCIA AND CC.NUMERO_CONTA = :NUMERO_CONTA AND CC.CODIGO_EMPRESA = DECODE(NVL(:EMPRESA,0),0,CC.CODIGO_EMPRESA,:EMPRESA) AND AG.CODIGO_BANCO = DECODE(NVL(:BANCO ,0),0,AG.CODIGO_BANCO ,:BANCO ))sql",
    R"sql(BEGIN INSERT /*PRG #7885*/INTO zelta.log_zelta (usuario, data, form, action, observacao) VALUES (USER, SYSDATE, substr(:form,1,50), substr(:action,1,50), substr(:observacao,1,50) );END;)sql",
    R"sql(delete zelta_fin.arquivo_retorno where sequencial_retorno = :sequencial_retorno)sql",
    R"sql(BEGIN FOR REG IN (SELECT ID_LOG_RETORNO FROM ZELTA_FIN.LOG_RETORNO WHERE LOG_RETORNO.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO ) LOOP BEGIN DELETE ZELTA_FIN.LOG_RETORNO_ERRO WHERE ID_LOG_RETORNO = REG.ID_LOG_RETORNO; DELETE ZELTA_FIN.LOG_RETORNO_ITEM WHERE ID_LOG_RETORNO = REG.ID_LOG_RETORNO; DELETE ZELTA_FIN.LOG_RETORNO WHERE ID_LOG_RETORNO = REG.ID_LOG_RETORNO; COMMIT; END; END LOOP; END;)sql",
    R"sql(UPDATE ZELTA_FIN.RETORNO SET ARQUIVO_RETORNO = :ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO)sql",
    R"sql(UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET SITUACAO = 'R', REJEITADO = 1 WHERE ID_ARQUIVO_RETORNO in (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1))sql",
    R"sql(UPDATE ZELTA_FIN.RETORNO SET SITUACAO_PLUGBOLETO = :SITUACAO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL)sql",
    R"sql(SELECT * FROM ZELTA_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO)sql",
    R"sql(SELECT * FROM ZELTA_FIN.LOG_RETORNO_ITEM WHERE ID_LOG_RETORNO = :ID_LOG_RETORNO)sql",
    R"sql(SELECT * FROM ZELTA_FIN.LOG_RETORNO_ERRO WHERE EXISTS (SELECT 1 FROM ZELTA_FIN.LOG_RETORNO WHERE LOG_RETORNO.ID_LOG_RETORNO = LOG_RETORNO_ERRO.ID_LOG_RETORNO AND LOG_RETORNO.SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO))sql",
    R"sql(SELECT /*PRG #7922*/ T.*, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.NOME_FANTAZIA NOME_FANTAZIA_CLIENTE FROM ZELTA_FIN.TITULO_RECEBER T, ZELTA_FIN.CLIENTE C WHERE T.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND T.SEQUENCIAL_TITULO_RECEBER = DECODE(:CHAVE_TIT,0,T.SEQUENCIAL_TITULO_RECEBER,:CHAVE_TIT))sql",
    R"sql(SELECT /*PRG #7885*/ INSTRUCAO_ABATIMENTO_COBRANCA, TIPO_ACRESCIMO_COBRANCA, TIPO_DESCONTO_COBRANCA FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)sql",
    R"sql(select data_baixa from zelta_fin.titulo_receber where sequencial_titulo_receber = :sequencial_titulo_receber)sql",
    R"sql(select retorno_data_baixa_titulo from zelta_fin.conta_corrente where sequencial_conta_corrente = :sequencial_conta_corrente)sql",
    R"sql(select b.sequencial_bordero , b.codigo_factoring , f.razao_social , b.codigo_empresa , b.codigo_banco , bc.nome from zelta_fin.bordero b , zelta_fin.factoring f , zelta_fin.banco bc where bc.codigo_banco(+) = b.codigo_banco and f.codigo_factoring(+)= b.codigo_factoring and b.sequencial_bordero = :bordero)sql",
    R"sql(SELECT SEQUENCIAL_BORDERO FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)sql",
    R"sql(SELECT NVL(RETORNA_TIT_CARTEIRA_COBRANCA,0) RETORNA_TIT_CARTEIRA_COBRANCA ,TIPO_COBRANCA1, TIPO_COBRANCA2 FROM ZELTA_FIN.INSTRUCAO_BANCO WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO)sql",
    R"sql(SELECT NVL(RETORNADO_CARTEIRA_COBRANCA,0) RETORNADO_CARTEIRA_COBRANCA FROM ZELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CODIGO)sql",
    R"sql(SELECT t.codigo_tipo_baixa from table(zelta_fin.pkg_conta_corrente.ppl_conta_corrente_retorno(:p_sequencial_conta_corrente, :p_sequencial_titulo_receber, :p_carteira_banco) ) T)sql",
    R"sql( SELECT 1 FROM ZELTA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO AND CODIGO_INSTRUCAO_COBRANCA = :COBRANCA )sql",
    R"sql(SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM ZELTA_FIN.INSTRUCAO_TITULO WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO_INSTRUCAO_COBRANCA AND SEQUENCIAL_TITULO_RECEBER = :TITULO )sql",
    R"sql(UPDATE ZELTA_FIN.INSTRUCAO_TITULO SET DATA = :DATA_ATUALIZACAO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQUENCIAL_RECEBER )sql",
    R"sql(UPDATE ZELTA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :NOSSO_NUMERO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER AND NVL(NUMERO_TITULO_BANCO, '.') = '.' AND DATA_BAIXA IS NULL)sql",
    R"sql(UPDATE ZELTA_FIN.ARQUIVO_RETORNO SET SITUACAO = :SITUACAO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER AND SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO)sql",
    R"sql(SELECT 1 FROM ZELTA_FIN.BANCO B WHERE :ARQUIVO LIKE UPPER(B.PREFIXO_RETORNO) || '%' AND :EXTENSAO = UPPER(B.EXTENSAO_RETORNO) AND :BANCO = B.CODIGO_BANCO UNION SELECT 1 FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND :ARQUIVO LIKE UPPER(C.PREFIXO_RETORNO) || '%' AND :EXTENSAO = UPPER(C.EXTENSAO_RETORNO) AND :BANCO = A.CODIGO_BANCO AND C.SEQUENCIAL_CONTA_CORRENTE = DECODE(NVL(:SEQ_CONTA,0),0,C.SEQUENCIAL_CONTA_CORRENTE,:SEQ_CONTA))sql",
    R"sql(SELECT DP_FAC.TIPO_BAIXA FROM ZELTA_FIN.PARAMETROS P , ZELTA_FIN.DESCONTO_DUPLICATA_FACTORING DP_FAC WHERE DP_FAC.ID_PARAMETRO = P.ID_PARAMETRO AND P.CODIGO_EMPRESA = :EMPRESA AND DP_FAC.CODIGO_FACTORING = :FACTORING)sql",
    R"sql(SELECT TIPO_BAIXA_DESCONTO_DUPLICATA FROM ZELTA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)sql",
    R"sql(select codigo_tipo_baixa from zelta_fin.tipo_baixa where tipo = 'N' and codigo_tipo_baixa = :codigo_tipo_baixa)sql",
    R"sql(SELECT TOKEN_RETORNO_PLUGBOLETO 
 FROM ZELTA_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO)sql",
    R"sql( SELECT 1 FROM ZELTA_FIN.ARQUIVO_RETORNO 
 WHERE NOSSO_NUMERO = :TITULO_NOSSO_NUMERO )sql",
    R"sql(DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO 
 WHERE NOSSO_NUMERO = :NOSSO_NUMERO)sql",
    R"sql(SELECT CODIGO_INSTRUCAO_COBRANCA FROM ZELTA_FIN.INSTRUCAO_COBRANCA WHERE OCORRENCIA_PLUGBOLETO = :OCORRENCIA)sql",
    R"sql(SELECT SEQUENCIAL_TITULO_RECEBER FROM ZELTA_FIN.TITULO_RECEBER 
 WHERE NUMERO_TITULO_BANCO = :NUMERO_TITULO )sql",
    R"sql(UPDATE ZELTA_FIN.TITULO_RECEBER 
 SET DESPESAS = :DESPESAS
  WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO)sql",
    R"sql(UPDATE ZELTA_FIN.RETORNO 
 SET TOKEN_RETORNO_PLUGBOLETO = :TOKEN
 WHERE SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO )sql",
    R"sql(SELECT NUMERO_CONTA, DIGITO, SEQUENCIAL_AGENCIA 
 FROM ZELTA_FIN.CONTA_CORRENTE 
 WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA_CORRENTE)sql",
    R"sql(SELECT CODIGO_AGENCIA, DIGITO 
 FROM ZELTA_FIN.AGENCIA 
 WHERE SEQUENCIAL_AGENCIA = :SEQ_AGENCIA )sql",
    R"sql(SELECT SEQUENCIAL_TITULO_RECEBER 
FROM   ZELTA_FIN.TITULO_RECEBER    
WHERE  NUMERO_TITULO_BANCO = :NOSSO_NUMERO AND CODIGO_BANCO = :BANCO )sql",
    R"sql(DELETE FROM ZELTA_FIN.ARQUIVO_RETORNO 
 WHERE ID_ARQUIVO_RETORNO IN 
  (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 22) )sql",
    R"sql(SELECT 1 FROM ZELTA_FIN.RETORNO 
 WHERE TOKEN_RETORNO_PLUGBOLETO = :TOKEN_RETORNO
 AND SEQUENCIAL_RETORNO = :SEQUENCIAL_RETORNO )sql",
    R"sql(UPDATE ZELTA_FIN.TITULO_RECEBER SET NOSSO_NUMERO_BCOCORRESPONDENTE = :NOSSO_NUMERO_BCOCORRESPONDENTE , CARTEIRA_RETORNO_BANCO = :CARTEIRA_RETORNO_BANCO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER AND NOSSO_NUMERO_BCOCORRESPONDENTE IS NULL AND DATA_BAIXA IS NULL AND (NOSSO_NUMERO_BCOCORRESPONDENTE <> :NOSSO_NUMERO_BCOCORRESPONDENTE OR CARTEIRA_RETORNO_BANCO <> :CARTEIRA_RETORNO_BANCO))sql",
    R"sql(UPDATE ZELTA_FIN.TITULO_RECEBER SET IDENTIFICADOR_TITULO_BANCO = :IDENTIFICADOR_TITULO_BANCO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER AND IDENTIFICADOR_TITULO_BANCO IS NULL AND :IDENTIFICADOR_TITULO_BANCO IS NOT NULL)sql",
    R"sql(SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.SEQ_CONTA_CREDITO, C.COBRANCA_CAUCIONADA FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.ATIVA = 'S' AND A.CODIGO_BANCO = :BANCO AND C.NUMERO_CONTA||C.DIGITO = :NUMEROCONTA)sql",
    R"sql(SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.SEQ_CONTA_CREDITO, C.COBRANCA_CAUCIONADA FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.ATIVA = 'S' AND A.CODIGO_BANCO = :BANCO AND C.CODIGO_CEDENTE = :NUMEROCONTA)sql",
    R"sql(SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.SEQ_CONTA_CREDITO, C.COBRANCA_CAUCIONADA FROM ZELTA_FIN.CONTA_CORRENTE C, ZELTA_FIN.AGENCIA A WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND C.ATIVA = 'S' AND A.CODIGO_BANCO = :BANCO AND (C.CODIGO_EMPRESA_BANCO = :CODIGOEMPRESABANCO OR ZELTA.SO_NUMERO(C.IDENTIFICACAO_EMPRESA_COBRANCA) = :IDENTIFICACAOEMPRESABANCO))sql",
    R"sql(select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual)sql",
    R"sql(SELECT SYSDATE "Data" FROM DUAL)sql",
    R"sql(SELECT ZELTA_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL SEQUENCIAL FROM DUAL)sql",
    R"sql(DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave)sql",
    R"sql(INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS ))sql",
    R"sql(INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , 
DATA )
VALUES ( :CHAVE , :DADOS ))sql",
    R"sql(INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , 
CARACTER ) 
VALUES ( :CHAVE , :DADOS ))sql",
    R"sql(SELECT CALCULO_MORA FROM ZELTA.CONFIG_ZELTA)sql",
    R"sql(SELECT ativa_log_auditoria FROM ZELTA.CONFIG_ZELTA)sql",
    R"sql(SELECT OBSERVACAO_BOLETO FROM ZELTA_FIN.BANCO WHERE CODIGO_BANCO = 738)sql",
    R"sql(SELECT LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, LINHA_INSTRUCAO_3, LINHA_INSTRUCAO_4, LINHA_INSTRUCAO_5, LINHA_INSTRUCAO_6, LINHA_INSTRUCAO_7, LINHA_INSTRUCAO_8, MENSAGEM_COMPLETA FROM ZELTA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ_TIT ORDER BY DATA_CRIACAO DESC)sql",
    R"sql(SELECT codigo_cliente, codigo_representante FROM zelta_fin.titulo_receber WHERE sequencial_titulo_receber = :sequencial_titulo_receber)sql",
    R"sql(SELECT ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM FROM ZELTA_FIN.LOG_RETORNO_ERRO WHERE ID_LOG_RETORNO = :ID)sql",
    R"sql(SELECT id_especie_cobranca, descricao FROM zelta_fin.especie_cobranca WHERE codigo_banco = :codigo_banco)sql",
    R"sql(SELECT B.NOME, B.CODIGO_BANCO FROM ZELTA_FIN.BANCO B WHERE B.RETORNO_COBRANCA_ELETRONICA IS NOT NULL UNION SELECT DISTINCT B.NOME, B.CODIGO_BANCO FROM ZELTA_FIN.BANCO B, ZELTA_FIN.AGENCIA A, ZELTA_FIN.CONTA_CORRENTE C WHERE B.CODIGO_BANCO = A.CODIGO_BANCO AND A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA AND C.UTILIZA_COBREBEMX = 1)sql",
    R"sql(SELECT t.sequencial_titulo_receber, t.numero_titulo, c.razao_social FROM zelta_fin.titulo_receber t, zelta_fin.cliente c WHERE t.codigo_cliente = c.codigo_cliente AND t.codigo_banco = 237 ORDER BY t.sequencial_titulo_receber)sql",
    R"sql(SELECT n.nota_saida FROM zelta_fin.relacionamento_titulo_receber r, zelta_mat.nota_saida n WHERE r.sequencial_nota_saida = n.sequencial_nota_saida AND r.sequencial_titulo_receber = :sequencial_titulo_receber)sql",
    R"sql(SELECT p.numero_pedido FROM zelta_fin.relacionamento_titulo_receber r, zelta_ven.pedido p WHERE r.sequencial_pedido = p.sequencial_pedido AND r.sequencial_titulo_receber = :sequencial_titulo_receber)sql",
    R"sql(SELECT T.NUMERO_TITULO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR FROM ZELTA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :T)sql"
};

// Decides whether an error only means the schema lacks something the statement names. It tests the
// message for any of the listed host error codes or SQLite phrases; the first substring found
// gives true.
bool missingObject(const std::string& message) {
    // The messages come from either side: host-style codes from the translator or connection, and
    // SQLite's own wording from preparation. "has no column named" is the SQLite phrasing for an
    // INSERT column list.
    for (const char* m : {"ORA-00942", "ORA-00904", "no such table", "no such column", "no such function",
                          "has no column named", "ORA-02289"})
        if (message.find(m) != std::string::npos) return true;
    // Any other error, such as a syntax or translation failure, is not counted as a missing object
    // here.
    return false;
}

// Returns the leading run of letters in upper case, used to tell queries from other statements.
// Only spaces and newlines are skipped first, so " SELECT 1 ..." gives "SELECT" and "BEGIN INSERT
// ..." gives "BEGIN".
std::string firstWord(const std::string& sql) {
    // A text made only of spaces and newlines gives npos here. The loop's i < size test then stops
    // at once and the result is "". A leading tab or carriage return also gives "".
    std::size_t b = sql.find_first_not_of(" \n");
    std::string w;
    for (std::size_t i = b; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
        w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    return w;
}

using StatementsTest = HostDbTest;

// Runs every dialect case against the fixture's fresh host database. The test fails only when a
// statement names a table, column, function or sequence the schema lacks; other errors are tallied
// and reported without failing.
TEST_F(StatementsTest, DialectCasesNameOnlyTablesAndColumnsTheStandInHas) {
    // install() runs before the connection opens.
    install();
    db::Connection c;
    // The "sqlite:" prefix in front of the fixture's file path selects the SQLite backend for this
    // connection.
    c.setParam("SERVER NAME", "sqlite:" + path_);
    c.open();
    // Counts statements that threw for reasons other than a missing object; it is only printed,
    // never asserted.
    int translationFailures = 0;
    for (const std::string& sql : kDialectCases) {
        // The transaction is scoped to one loop pass, so each statement's writes end with that
        // pass and never leak into the next case.
        db::Transaction t(c);  // rolled back: every statement sees the demo data
        try {
            // A fresh Query per statement, so parameters and state from one case never carry into
            // another.
            db::Query q(c);
            q.setSql(sql);
            // Whatever their type in the host SQL, all parameters get integer 1. That keeps
            // binding uniform; a statement whose meaning depends on the value only needs to
            // prepare and run, not to return rows.
            for (auto& p : q.params()) p.setInteger(1);
            // Texts whose first word is SELECT are opened as result sets. Everything else,
            // including UPDATE, DELETE, INSERT and BEGIN ... END blocks, is executed without a
            // result set.
            if (firstWord(sql) == "SELECT")
                q.open();
            else
                q.execSql();
        } catch (const std::exception& e) {
            // A missing-object error fails the test and prints the full statement.
            EXPECT_FALSE(missingObject(e.what())) << e.what() << "\n  in: " << sql;
            // Any other exception is tolerated: it is counted and logged below instead of failing
            // the test.
            if (!missingObject(e.what())) {
                ++translationFailures;
                // Only the first 120 characters are printed, to keep the log readable for the long
                // joins.
                std::cerr << "[ not run ] " << e.what() << "\n  in: " << sql.substr(0, 120) << "\n";
            }
        }
    }
    // Summary line: cases run and how many were skipped for non-schema reasons. It goes to stderr
    // so it appears even when every expectation passes.
    std::cerr << "[ info ] " << kDialectCases.size() << " statements, " << translationFailures
              << " not run for reasons outside the schema\n";
}

// --- the statements of the roads ---------------------------------------------------

const std::filesystem::path kDados = COBRANCA_TEST_DATA;

// Every statement text the roads send, once each, in the order first sent.
class Gravador {
public:
    // Attaches the recorder to one connection by replacing its statementHook. Any hook already
    // installed there is overwritten. The lambda captures this, so the Gravador must outlive every
    // statement sent while the hook is set; the callers clear the hook before the connection goes
    // away.
    void grava(db::Connection& c) {
        c.statementHook = [this](const std::string& sql) {
            // insert().second is true only the first time a text is seen, so duplicates are
            // dropped and enviadas keeps first-sent order. The comparison is on the exact text, so
            // two statements differing only in spacing or case are both kept.
            if (vistas_.insert(sql).second) enviadas.push_back(sql);
        };
    }
    // Distinct statement texts in the order they were first sent, across every connection this
    // recorder was attached to.
    std::vector<std::string> enviadas;

private:
    // Lookup set paired with enviadas so duplicates are found without scanning the vector.
    std::set<std::string> vistas_;
};

// The remittances that read the database: every case of the layouts'
// database folders (tests/data/remessa/<layout>/banco), each on a fresh
// stand-in holding the case's tables, as the golden test writes them.
void remessasComBanco(Gravador& gravador) {
    // Each entry of the remittance data folder is treated as one layout. directory_iterator gives
    // no fixed order, so the order in which layouts contribute statements can vary between runs.
    for (const auto& pasta : std::filesystem::directory_iterator(kDados / "remessa")) {
        const std::string layout = pasta.path().filename().string();
        // Layouts without a "banco" subfolder have no database cases and are skipped.
        if (!std::filesystem::is_directory(pasta.path() / "banco")) continue;
        for (const std::string& caso : testing_support::casosComBanco(layout)) {
            const std::filesystem::path base = pasta.path() / "banco" / caso;
            // Leaves out cases that have their own .caso.json beside the base name.
            if (std::filesystem::exists(base.string() + ".caso.json")) continue;  // a case without a connection
            // Tags any failure inside this iteration with layout/case so the failing case can be
            // found.
            SCOPED_TRACE(layout + "/" + caso);
            // A new StandIn per case, so tables loaded for one case never affect another.
            testing_support::StandIn banco;
            data::GlobalLibraryScope escopo;
            // Connection parameters are passed as KEY=VALUE lines separated by CRLF, in the form
            // Conecta expects.
            escopo.library().Conecta("SERVER NAME=" + banco.serverName() +
                                     "\r\nUSER NAME=zelta\r\nPASSWORD=x\r\nDEFAULT COMPANY=1");
            // The case's tables are optional; when the .banco.json file exists its JSON is parsed
            // and loaded into the library's connection before generation.
            if (std::filesystem::exists(base.string() + ".banco.json"))
                testing_support::carregaTabelas(
                    escopo.connection(), nlohmann::json::parse(testing_support::le(base.string() + ".banco.json")));
            // The case's input file is the base name plus ".json"; it yields the screen state the
            // export reads.
            auto entrada = remessa::carregaArquivoRemessa(base.string() + ".json");
            // The output file is placed inside this case's StandIn folder, and the name is written
            // into the screen so the export writes there.
            const std::string saida = banco.file(caso + ".rem");
            entrada->tela.NomeArquivoRemessa = saida;
            entrada->tela.rgLayout.ItemIndex = 1;
            using Export = void (*)(remessa::TF_ArquivoRemessaDetalhe**);
            // The generator is looked up by a name built from the layout, so each layout folder
            // needs a matching export. The raw address is cast to a function taking the address of
            // a screen pointer.
            auto gera = reinterpret_cast<Export>(host::findExport("ex_gera_remessa_cobranca_" + layout));
            // ASSERT_NE in a void helper returns from remessasComBanco entirely, so a missing
            // export stops all remaining layouts and cases, not just this one.
            ASSERT_NE(gera, nullptr);
            // The headless UI is installed for the duration of this case, so any dialog the export
            // raises does not need a real screen.
            HeadlessUi ui;
            ScopedUi escopoUi(ui);
            // The hook is attached only after the tables are loaded, so the fixture's own loading
            // statements are not recorded; only what the export sends is.
            gravador.grava(escopo.connection());
            remessa::TF_ArquivoRemessaDetalhe* tela = &entrada->tela;
            // The export receives the address of a local pointer to the screen rather than the
            // screen itself.
            gera(&tela);
            // Detaches the recorder before the scope and StandIn are destroyed, so nothing sent
            // during teardown is recorded.
            escopo.connection().statementHook = nullptr;
            // A generation that produced no output file fails, but the statements it sent stay
            // recorded.
            EXPECT_TRUE(std::filesystem::exists(saida));
        }
    }
}

// The demo Bradesco return imported through the detail screen, its unknown
// title's line ignored, the return processed, then listed and reopened by the
// register.
void retornoBradesco(Gravador& gravador) {
    // One StandIn and one connection serve the whole walk: import, delete, process, register and
    // reopen. Rows written by earlier steps are therefore visible to later ones.
    testing_support::StandIn banco(true);
    db::Connection c;
    c.setParam("SERVER NAME", banco.serverName());
    c.open();
    // Recording starts before the register screen is built, so even the statements it sends while
    // constructing or loading are captured.
    gravador.grava(c);
    HeadlessUi ui;
    ScopedUi escopoUi(ui);

    retorno_ui::TF_ArquivoRetorno registro(c, ui);
    // Register filters: company 1, bank 237, and a date range of today only. NovoRetorno must then
    // succeed before a detail screen can be opened on the new record.
    registro.empresaSelecionada = 1;
    registro.nedtCodBanco = 237;
    registro.DataInicial = registro.DataFinal = DateTime::today();
    ASSERT_TRUE(registro.NovoRetorno());
    // The account number is written into the register's new record, where the detail screen reads
    // it.
    registro.Main_CDS().setValue("NUMERO_CONTA", 12345.0);
    // The detail screen is bound to the register, so its import and processing act on the
    // register's current record.
    retorno_ui::TF_ArquivoRetornoDetalhe tela(c, ui, registro);
    // Importer names requested by the detail screen are resolved through host::findImporter.
    tela.resolverExport = [](std::string_view nome) { return host::findImporter(nome); };
    // Fixes the reference year used when reading dates from the return file, so the import does
    // not depend on the day the test runs.
    tela.anoReferenciaDatas = 2026;
    tela.FormShow();
    // The return file is copied into the StandIn's folder under this name before the import reads
    // it.
    const std::string arquivo = banco.file("CB151226.RET");
    std::filesystem::copy_file(kDados / ".." / ".." / "scripts" / "demo-data" / "retorno_bradesco.ret", arquivo);
    // The queued path answers the screen's file-open request during the import.
    ui.openFiles.push_back(arquivo);
    tela.B_ImportarArquivoClick();  // "Deseja processar o retorno?" answered No
    // Saving the register persists the new return, so its SEQUENCIAL_RETORNO can be read back and
    // used to reopen it later.
    registro.Grava();
    // The key is held as a double because the client dataset exposes it through asFloat;
    // AbreRetorno takes it back in that form.
    const double retorno = registro.Main_CDS().asFloat("SEQUENCIAL_RETORNO");

    auto& linhas = tela.cdsRetorno();
    EXPECT_GT(linhas.RecordCount(), 0);
    // A line whose SEQUENCIAL_TITULO_RECEBER is 0 is the one whose title was not found. If such a
    // line exists, it is marked as selected and deleted, with the queued Yes answering the
    // confirmation. When no such line exists this branch is skipped, and the delete statements are
    // not recorded.
    if (linhas.Locate("SEQUENCIAL_TITULO_RECEBER", Variant(0.0))) {
        tela.EditaLinha("SELECIONA", Variant(std::int32_t(1)));
        ui.answers.push_back(AnsYes);
        tela.B_ExcluirClick();
    }
    // From here on, every question the UI raises without a queued answer is answered Yes, so
    // processing runs to completion.
    ui.defaultAnswer = AnsYes;
    // Processing must end confirmed; on failure, the last text the UI showed is printed to explain
    // why.
    EXPECT_EQ(tela.processamento().B_ProcessarRetornoClick(), retorno_ui::ResultadoProcessamento::Confirmado)
        << (ui.texts().empty() ? std::string() : ui.texts().back());
    // A second save stores the register's state after processing.
    registro.Grava();
    tela.FormClose();

    // A separate register instance reopens the saved return by its key. A new detail screen is
    // then shown on it, recording the listing and reopen statements the first screens did not
    // send.
    retorno_ui::TF_ArquivoRetorno lista(c, ui);
    EXPECT_TRUE(lista.AbreRetorno(retorno));
    retorno_ui::TF_ArquivoRetornoDetalhe reaberta(c, ui, lista);
    reaberta.FormShow();
    // Clearing the hook here means statements sent while the screens and connection are destroyed
    // at the end of the function are not recorded.
    c.statementHook = nullptr;
}

// Prepares a translated statement (every statement of a block) on the handle;
// the error of the first that does not prepare, "" when all do.
std::string prepara(sqlite3* h, const std::string& sql) {
    // Prepares only to check the translation; the statement is never stepped, so nothing is read
    // or written.
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    // When preparation fails, st stays null and finalizing a null statement does nothing, so the
    // handle's error message is still the prepare error. An empty or comment-only text prepares
    // with SQLITE_OK and a null statement, so it counts as prepared.
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? std::string() : sqlite3_errmsg(h);
}

// Walks a translated block in order and returns the first preparation error, or "" when every part
// prepares. For each step it checks the step's SQL (skipped when empty), then its body, then each
// branch's condition (skipped when empty) and branch, then each handler's steps recursively.
std::string prepara(sqlite3* h, const db::oracle::Steps& passos) {
    for (const auto& p : passos) {
        // Each later check runs only while erro is still empty, so the first error found is never
        // overwritten.
        std::string erro = p.sql.empty() ? std::string() : prepara(h, p.sql);
        if (erro.empty()) erro = prepara(h, p.body);
        for (const auto& [condicao, ramo] : p.branches) {
            if (erro.empty() && !condicao.empty()) erro = prepara(h, condicao);
            if (erro.empty()) erro = prepara(h, ramo);
        }
        for (const auto& tratador : p.handlers)
            if (erro.empty()) erro = prepara(h, tratador.steps);
        // A step's error stops the walk; the steps after it are not checked.
        if (!erro.empty()) return erro;
    }
    return {};
}

// Records every statement the roads send, then translates each one and prepares it on a new
// StandIn. Preparing is enough to prove the translated tables, columns and functions exist with
// valid syntax.
TEST(StatementsOfTheRoads, EveryStatementTheLibrarySendsTranslatesAndPreparesOnTheStandIn) {
    // The same recorder spans both roads, so a statement sent by both is checked once.
    Gravador gravador;
    remessasComBanco(gravador);
    retornoBradesco(gravador);
    const std::vector<std::string>& enviadas = gravador.enviadas;
    // The roads reach the remittance, import, processing and register statements.
    EXPECT_GT(enviadas.size(), 60u);

    // A separate database from the ones the roads used, so preparing does not depend on rows those
    // roads wrote.
    testing_support::StandIn banco(true);
    db::Connection c;
    c.setParam("SERVER NAME", banco.serverName());
    c.open();
    // The raw SQLite handle is taken so translated text can be prepared directly, without going
    // through the library's own translation again.
    sqlite3* h = db::sqliteHandle(c);
    for (const std::string& sql : enviadas) {
        // Every failure below is tagged with the original host statement.
        SCOPED_TRACE(sql);
        db::oracle::Translation t;
        try {
            // A translator exception fails only this statement; the loop goes on so one run
            // reports every untranslatable text.
            t = db::oracle::translate(sql);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "não traduz: " << e.what();
            continue;
        }
        // A plain statement prepares its single translated text; a block prepares each of its
        // steps through the overload above.
        const std::string erro =
            t.kind == db::oracle::Translation::Kind::Statement ? prepara(h, t.sql) : prepara(h, t.steps);
        // On failure the translated text is printed next to the original from the trace.
        EXPECT_EQ(erro, "") << "traduzida: " << t.sql;
    }
    // Reports how many distinct statements were recorded, so a drop in coverage is visible in the
    // log even when all pass.
    std::cerr << "[ info ] " << enviadas.size() << " statements recorded on the roads\n";
}

}  // namespace
}  // namespace cob::hostdb::test
