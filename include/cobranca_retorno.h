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

/* One importer per layout of the export list. */
#define COB_RETORNO(layout, ordinal) void ex_importa_retorno_cobranca_##layout(void* form_variable);
#define COB_RETORNO_CURTO(layout, ordinal) void ex_importa_retorno_##layout(void* form_variable);
#include "cobranca_exports.def"

#ifdef __cplusplus
}
#endif

#endif /* COBRANCA_RETORNO_H */
