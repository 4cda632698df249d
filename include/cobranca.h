/* libcobranca.so: boleto collection files for Brazilian banks.
 *
 * A host program loads the library (dlopen), calls DBSyncXE once with the
 * connection parameters, calls the library's jobs, and calls LibExit once
 * before unloading it. Every export runs on the caller's user-interface thread;
 * the library takes no locks and must not be entered from two threads at once.
 *
 * No export returns a value. Errors never leave an export: the library shows
 * them to the user itself (its message boxes) and returns.
 *
 * The remittance generators and the return importers are declared in
 * cobranca_remessa.h and cobranca_retorno.h.
 */
#ifndef COBRANCA_H
#define COBRANCA_H

#ifdef __cplusplus
extern "C" {
#endif

/* A remittance generator: `form_variable` is the address of the host's
 * variable that holds its remittance-detail screen object. */
typedef void (*cobranca_gera_remessa_fn)(void* form_variable);
/* A return importer: `form_variable` is the address of a variable that holds
 * the return detail screen object. */
typedef void (*cobranca_importa_retorno_fn)(void* form_variable);

/* Connects the library to the host database.
 *   unused1, unused2: ignored (any value, NULL included).
 *   params: NUL-terminated text in Windows-1252, lines "NAME=value" separated by
 *     CR LF (a lone CR or LF also ends a line). Names are case-insensitive; the
 *     value is everything after the first "=". Recognised names:
 *       SERVER NAME      the database ("sqlite:/path/host.db" for the stand-in)
 *       USER NAME        the login
 *       PASSWORD         its password
 *       DEFAULT COMPANY  the company made current on every (re)connection;
 *                        empty or not a number: company 0
 *     A missing name gives an empty value. NULL is read as an empty text.
 * Call once after loading, before any other export. A connection failure is
 * shown to the user and the library stays disconnected. */
void DBSyncXE(void* unused1, void* unused2, const char* params);

/* Makes `codigo_empresa` (a company code) the current company of the database
 * session. The company given to DBSyncXE stays the one used on reconnection. */
void SetEmpresa(double codigo_empresa);

/* Opens the return file register ("Arquivo de Retorno"), the library's window
 * for importing, reviewing and processing bank return files.
 *   unused: ignored.
 *   modal: nonzero shows the register modally and returns when the user
 *     closes it; the register is not shown (a warning instead) when the
 *     database server's clock differs from the local one by more than three
 *     hours. Zero shows it and returns at once; it lives until the user closes
 *     it (the host's Qt event loop runs it).
 * Needs a display: a host without a Qt application object gets one created by
 * the library (freed by LibExit). Call after DBSyncXE. */
void Ex_F_ArquivoRetorno(void* unused, unsigned char modal);

/* Releases the library's global objects and closes its connections. Call once
 * before unloading; no export may be called afterwards. */
void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif /* COBRANCA_H */
