/* libcobranca.so: the return importers.
 *
 * Each importer reads one bank's return file layout. The library's own return
 * detail screen calls the importer configured for the bank or the account,
 * found by name among the library's exports; a host may call one the same way.
 *
 *   form_variable: the address of a variable that holds the return detail
 *     screen object (TF_ArquivoRetornoDetalhe) whose file, layout choice and
 *     return record the importer uses.
 *
 * The importer reads the file named by the screen and appends one stored line
 * to the return record per detail record. A file name outside the bank's
 * pattern, a layout the importer does not read, or a line it cannot take is
 * reported through the library's message boxes; nothing is returned.
 */
#ifndef COBRANCA_RETORNO_H
#define COBRANCA_RETORNO_H

#include "cobranca.h"

#ifdef __cplusplus
extern "C" {
#endif

/* CNAB 400 (also "CNAB 444"): Bradesco and the layouts derived from it. */
void ex_importa_retorno_cobranca_bradesco(void* form_variable);
void ex_importa_retorno_cobranca_athena(void* form_variable);
void ex_importa_retorno_cobranca_bocombbm(void* form_variable);
void ex_importa_retorno_cobranca_qi_quata(void* form_variable);
void ex_importa_retorno_cobranca_uy3(void* form_variable);
/* CNAB 400 only. */
void ex_importa_retorno_cobranca_sulinvest(void* form_variable);
void ex_importa_retorno_cobranca_vale_cred(void* form_variable);
void ex_importa_retorno_RedFactoring(void* form_variable);
void ex_importa_retorno_cobranca_factoring_na(void* form_variable);
void ex_importa_retorno_cobranca_sifra_opiniao(void* form_variable);

#ifdef __cplusplus
}
#endif

#endif /* COBRANCA_RETORNO_H */
