-- The host stand-in on PostgreSQL: what the embedded database does in C++
-- (src/hostdb/*_routines.cpp, conta_corrente_retorno.cpp) and in SQLite's
-- triggers, as the server's functions and triggers. Runs after the tables of
-- schema.sql, in the schema zelta_host, inside the creation's transaction.
-- The part after the line "-- after the data --" runs after the demonstration
-- data. Session state (company, user, enabled role) lives in the session's settings
-- cob.*, as an Oracle session's package variables do.


-- Role passwords are kept as bcrypt hashes (pgcrypto).
CREATE EXTENSION IF NOT EXISTS pgcrypto SCHEMA zelta_host;

CREATE OR REPLACE FUNCTION cob_set_role(p_role text, p_password text) RETURNS void
    LANGUAGE plpgsql AS
$$
DECLARE
    v_role text := upper(btrim(COALESCE(p_role, '')));
    v_hash text;
BEGIN
    SELECT PASSWORD_HASH INTO v_hash FROM COB_ROLE WHERE ROLE_NAME = v_role;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', v_role;
    END IF;
    -- A role without a password hash cannot be enabled: nobody knows its password.
    IF p_password IS NULL OR v_hash IS NULL OR crypt(p_password, v_hash) <> v_hash THEN
        RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', v_role;
    END IF;
    PERFORM set_config('cob.role', v_role, false);
END
$$;

CREATE OR REPLACE FUNCTION cob_role_enabled(p_role text) RETURNS numeric
    LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN upper(btrim(p_role)) <> '' AND current_setting('cob.role', true) = upper(btrim(p_role)) THEN 1 ELSE 0 END::numeric $$;

-- Stores the hash of a role password (the creation calls it once).
CREATE OR REPLACE FUNCTION cob_set_role_password(p_role text, p_password text) RETURNS void
    LANGUAGE plpgsql AS
$$
BEGIN
    UPDATE COB_ROLE SET PASSWORD_HASH = crypt(p_password, gen_salt('bf', 8)) WHERE ROLE_NAME = p_role;
    IF NOT FOUND THEN RAISE EXCEPTION 'the database has no role %', p_role; END IF;
END
$$;

-- ZELTA.SET_NLS_PARAMETERS, ZELTA.PKG_ZELTA ----------------------------------

CREATE OR REPLACE FUNCTION ZELTA__SET_NLS_PARAMETERS() RETURNS void
    LANGUAGE sql AS $$ SELECT set_config('cob.nls', '1', false) $$;

CREATE OR REPLACE FUNCTION ZELTA__PKG_ZELTA__SET_EMPRESA(p_empresa numeric) RETURNS void
    LANGUAGE sql AS $$ SELECT set_config('cob.empresa', COALESCE(round(p_empresa)::bigint::text, '0'), false) $$;

CREATE OR REPLACE FUNCTION ZELTA__PKG_ZELTA__GET_EMPRESA() RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT COALESCE(NULLIF(current_setting('cob.empresa', true), ''), '0')::numeric $$;

CREATE OR REPLACE FUNCTION ZELTA__PKG_ZELTA__SET_USUARIO(p_usuario text) RETURNS void
    LANGUAGE sql AS $$ SELECT set_config('cob.usuario', upper(btrim(COALESCE(p_usuario, ''))), false) $$;

-- The user set on this session; else the login.
CREATE OR REPLACE FUNCTION ZELTA__PKG_ZELTA__GET_USUARIO() RETURNS text
    LANGUAGE sql STABLE AS $$ SELECT COALESCE(NULLIF(current_setting('cob.usuario', true), ''), upper(session_user::text)) $$;

-- The flag of the session's user, else of the default row '*', else 0.
CREATE OR REPLACE FUNCTION cob_permission_flag(p_column text) RETURNS numeric
    LANGUAGE plpgsql STABLE AS
$$
DECLARE
    v numeric;
BEGIN
    EXECUTE format('SELECT %I FROM ZELTA__PERMISSAO_USUARIO WHERE USUARIO IN ($1, ''*'') '
                   'ORDER BY CASE USUARIO WHEN ''*'' THEN 1 ELSE 0 END LIMIT 1', lower(p_column))
        INTO v USING ZELTA__PKG_ZELTA__GET_USUARIO();
    RETURN COALESCE(v, 0);
END
$$;
CREATE OR REPLACE FUNCTION ZELTA__PKG_ZELTA__GET_NO_INSERT() RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT cob_permission_flag('NO_INSERT') $$;
CREATE OR REPLACE FUNCTION ZELTA__PKG_ZELTA__GET_NO_UPDATE() RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT cob_permission_flag('NO_UPDATE') $$;
CREATE OR REPLACE FUNCTION ZELTA__PKG_ZELTA__GET_NO_DELETE() RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT cob_permission_flag('NO_DELETE') $$;

-- Collection routines ------------------------------------------------------------

-- ZELTA.SO_NUMERO(text): the digits of the text; null when it has none.
CREATE OR REPLACE FUNCTION ZELTA__SO_NUMERO(p_texto text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(regexp_replace(p_texto, '[^0-9]', '', 'g'), '') $$;
CREATE OR REPLACE FUNCTION ZELTA__SO_NUMERO(p_texto numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT ZELTA__SO_NUMERO(p_texto::text) $$;

-- "RET": a bank's return occurrence to the host's instruction (only the host's
-- return occurrences count); "REM": a host remittance instruction to the bank's code.
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_INSTRUCAO_COBRANCA__TROCA_INSTRUCAO_COBRANCA(
    p_banco numeric, p_codigo numeric, p_direcao text) RETURNS numeric
    LANGUAGE plpgsql STABLE AS
$$
DECLARE
    d text := upper(replace(COALESCE(p_direcao, ''), ' ', ''));
BEGIN
    IF p_banco IS NULL OR p_codigo IS NULL OR p_direcao IS NULL THEN RETURN NULL; END IF;
    IF d = 'RET' THEN
        RETURN (SELECT IB.CODIGO_INSTRUCAO_COBRANCA FROM ZELTA_FIN__INSTRUCAO_BANCO IB, ZELTA_FIN__INSTRUCAO_COBRANCA IC
                 WHERE IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA AND COALESCE(IC.GERA_REMESSA, 0) = 0
                   AND IB.CODIGO_BANCO = p_banco AND IB.CODIGO_INSTRUCAO = p_codigo
                 ORDER BY IB.CODIGO_INSTRUCAO_COBRANCA LIMIT 1);
    ELSIF d = 'REM' THEN
        RETURN (SELECT IB.CODIGO_INSTRUCAO FROM ZELTA_FIN__INSTRUCAO_BANCO IB, ZELTA_FIN__INSTRUCAO_COBRANCA IC
                 WHERE IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA AND IC.GERA_REMESSA = 1
                   AND IB.CODIGO_BANCO = p_banco AND IB.CODIGO_INSTRUCAO_COBRANCA = p_codigo LIMIT 1);
    END IF;
    RAISE EXCEPTION 'ORA-20002: Tipo de troca de instrução inválido; use REM ou RET.';
END
$$;

-- The title's value less the gross amount its receipts settled; null for an unknown title.
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_TITULO_RECEBER__VALOR_ABERTO(p_titulo numeric) RETURNS numeric
    LANGUAGE sql STABLE AS
$$ SELECT round(T.VALOR
           - (SELECT COALESCE(SUM(R.VALOR_BRUTO), 0) FROM ZELTA_FIN__RECEBIMENTO_TITULO R
               WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)
           - (SELECT COALESCE(SUM(F.VALOR_BRUTO), 0) FROM ZELTA_FIN__RECEBIMENTO_FATURA F
               WHERE F.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER), 2)
     FROM ZELTA_FIN__TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = p_titulo $$;

-- The return routing of an account (always one row): the portfolio given, or
-- the title species' when 0 or null; the account's routing for that portfolio
-- wins over its routing for any portfolio.
CREATE TYPE COB_CONTA_CORRENTE_RETORNO AS (
    SEQUENCIAL_CONTA_LIQUIDACAO NUMERIC(10,0),
    CODIGO_HISTORICO_BANCARIO   NUMERIC(6,0),
    CODIGO_TIPO_BAIXA           NUMERIC(4,0),
    CODIGO_CARTEIRA             NUMERIC(5,0)
);
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_CONTA_CORRENTE__PPL_CONTA_CORRENTE_RETORNO(
    p_conta numeric, p_titulo numeric, p_carteira numeric) RETURNS SETOF COB_CONTA_CORRENTE_RETORNO
    LANGUAGE plpgsql STABLE ROWS 1 AS
$$
DECLARE
    v_carteira numeric;
    r COB_CONTA_CORRENTE_RETORNO;
BEGIN
    IF COALESCE(p_carteira, 0) > 0 THEN
        v_carteira := p_carteira;
    ELSE
        SELECT E.CODIGO_CARTEIRA INTO v_carteira FROM ZELTA_FIN__TITULO_RECEBER T, ZELTA_FIN__ESPECIE_COBRANCA E
         WHERE T.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA AND T.SEQUENCIAL_TITULO_RECEBER = p_titulo;
    END IF;
    SELECT SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO_BANCARIO, CODIGO_TIPO_BAIXA, CODIGO_CARTEIRA INTO r
      FROM ZELTA_FIN__CONTA_CORRENTE_RETORNO
     WHERE SEQUENCIAL_CONTA_CORRENTE = p_conta AND (CODIGO_CARTEIRA = v_carteira OR CODIGO_CARTEIRA IS NULL)
     ORDER BY CODIGO_CARTEIRA IS NULL LIMIT 1;
    IF r.CODIGO_CARTEIRA IS NULL THEN r.CODIGO_CARTEIRA := v_carteira; END IF;
    RETURN NEXT r;
END
$$;

-- ZELTA_FIN.PKG_REMESSA ------------------------------------------------------------

CREATE OR REPLACE FUNCTION cob_digits(v text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT regexp_replace(COALESCE(v, ''), '[^0-9]', '', 'g') $$;
CREATE OR REPLACE FUNCTION cob_digits(v numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_digits(v::text) $$;

-- The last `width` digits, zero-filled on the left.
CREATE OR REPLACE FUNCTION cob_zero_filled(d text, width int) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN char_length(d) >= width THEN right(d, width) ELSE lpad(d, width, '0') END $$;

-- Weighted sum with weights 2, 3, ... max_weight from the rightmost digit, cycling.
CREATE OR REPLACE FUNCTION cob_weighted_sum(d text, max_weight int) RETURNS int
    LANGUAGE plpgsql IMMUTABLE AS
$$
DECLARE
    s int := 0;
    w int := 2;
    i int;
BEGIN
    FOR i IN REVERSE char_length(d)..1 LOOP
        s := s + substr(d, i, 1)::int * w;
        w := CASE WHEN w = max_weight THEN 2 ELSE w + 1 END;
    END LOOP;
    RETURN s;
END
$$;

-- The usual modulus-11 digit: 11 minus the remainder, 0 for 10 and 11.
CREATE OR REPLACE FUNCTION cob_modulo11(d text, max_weight int) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN 11 - cob_weighted_sum(d, max_weight) % 11 >= 10 THEN '0'
               ELSE (11 - cob_weighted_sum(d, max_weight) % 11)::text END $$;

-- Bradesco: remainder 0 gives "0", remainder 1 gives "P".
CREATE OR REPLACE FUNCTION cob_modulo11_bradesco(d text) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE cob_weighted_sum(d, 7) % 11 WHEN 0 THEN '0' WHEN 1 THEN 'P'
               ELSE (11 - cob_weighted_sum(d, 7) % 11)::text END $$;

-- Banco do Brasil: weights 9 down to 2 from the right; the remainder itself, 10 as "X".
CREATE OR REPLACE FUNCTION cob_modulo11_brasil(d text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS
$$
DECLARE
    s int := 0;
    w int := 9;
    i int;
BEGIN
    FOR i IN REVERSE char_length(d)..1 LOOP
        s := s + substr(d, i, 1)::int * w;
        w := CASE WHEN w = 2 THEN 9 ELSE w - 1 END;
    END LOOP;
    RETURN CASE WHEN s % 11 = 10 THEN 'X' ELSE (s % 11)::text END;
END
$$;

-- Number zero-filled to `width` and a modulus-11 digit over prefix + number;
-- null when the stored number has no digits.
CREATE OR REPLACE FUNCTION cob_with_digit(prefix text, numero text, width int, max_weight int) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN numero = '' THEN NULL
               ELSE cob_zero_filled(numero, width) || cob_modulo11(prefix || cob_zero_filled(numero, width), max_weight) END $$;

CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BRADESCO(p_carteira text, p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN cob_digits(p_numero) = '' THEN NULL
               ELSE cob_zero_filled(cob_digits(p_numero), 11)
                    || cob_modulo11_bradesco(cob_zero_filled(cob_digits(p_carteira), 2) || cob_zero_filled(cob_digits(p_numero), 11)) END $$;

CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BRASIL(p_numero text, p_tamanho_text text) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN cob_digits(p_numero) = '' THEN NULL
               WHEN COALESCE(NULLIF(cob_digits(p_tamanho_text), '')::numeric, 0) >= 7 THEN cob_zero_filled(cob_digits(p_numero), 10)
               ELSE cob_zero_filled(cob_digits(p_numero), CASE COALESCE(NULLIF(cob_digits(p_tamanho_text), '')::numeric, 0) WHEN 6 THEN 5 WHEN 4 THEN 7 ELSE 11 END)
                    || cob_modulo11_brasil(cob_zero_filled(cob_digits(p_numero),
                                           CASE COALESCE(NULLIF(cob_digits(p_tamanho_text), '')::numeric, 0) WHEN 6 THEN 5 WHEN 4 THEN 7 ELSE 11 END)) END $$;

-- With the outside boleto component the stored number is already the printed one.
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BANCO_CEF(p_carteira text, p_numero text, p_cobrebemx text) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN cob_digits(p_numero) = '' THEN NULL
               WHEN cob_digits(p_cobrebemx) = '1' THEN cob_digits(p_numero)
               ELSE cob_zero_filled(cob_digits(p_carteira), 2) || cob_zero_filled(cob_digits(p_numero), 15) END $$;

CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_HSBC(p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_with_digit('', cob_digits(p_numero), 10, 7) $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_UNIBANCO(p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_with_digit('', cob_digits(p_numero), 14, 9) $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_SAFRA(p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_with_digit('', cob_digits(p_numero), 8, 9) $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_CITIBANK(p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_with_digit('', cob_digits(p_numero), 11, 9) $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_SANTANDER(p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_with_digit('', cob_digits(p_numero), 7, 9) $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_BICBANCO(p_agencia text, p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_with_digit(cob_zero_filled(cob_digits(p_agencia), 4), cob_digits(p_numero), 10, 9) $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_RURAL(p_prefixo text, p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT cob_with_digit(cob_digits(p_prefixo), cob_digits(p_numero), 7, 9) $$;

-- Sicredi: eight digits and a digit over agency, post, beneficiary code and the number.
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_SICREDI(p_agencia text, p_posto text, p_cedente text, p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT cob_with_digit(cob_zero_filled(cob_digits(p_agencia), 4) || cob_zero_filled(cob_digits(p_posto), 2)
                         || cob_zero_filled(cob_digits(p_cedente), 5), cob_digits(p_numero), 8, 9) $$;

-- Kobold: only the check digit of the joined agency, account, portfolio and number.
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__NUMERO_TITULO_KOBOLD(p_numero text) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN cob_digits(p_numero) = '' THEN NULL ELSE cob_modulo11_bradesco(cob_digits(p_numero)) END $$;

-- Numbers given where the routines read digits: every mix of numbers and
-- texts reaches the text form.
DO $$
DECLARE
    f record;
    mask int;
    k int;
    params text;
    args text;
BEGIN
    FOR f IN SELECT p.proname, p.pronargs FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname = 'zelta_host' AND p.proname LIKE 'zelta_fin__pkg_remessa__numero_titulo_%' LOOP
        FOR mask IN 1..(1 << f.pronargs) - 1 LOOP
            params := '';
            args := '';
            FOR k IN 0..f.pronargs - 1 LOOP
                params := params || CASE WHEN k > 0 THEN ', ' ELSE '' END || 'a' || k
                          || CASE WHEN mask & (1 << k) <> 0 THEN ' numeric' ELSE ' text' END;
                args := args || CASE WHEN k > 0 THEN ', ' ELSE '' END || 'a' || k || '::text';
            END LOOP;
            EXECUTE format('CREATE FUNCTION %s(%s) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT %s(%s) $f$',
                           f.proname, params, f.proname, args);
        END LOOP;
    END LOOP;
END $$;

-- FORMATA_DATA_REMESSA(date [, bank [, layout]]): DDMMYY, or DDMMYYYY for the
-- CNAB 240 layouts (0 and 3); zeros when there is no date.
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__FORMATA_DATA_REMESSA(p_data timestamp, p_banco numeric, p_layout numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN p_layout IN (0, 3) THEN COALESCE(to_char(p_data, 'DDMMYYYY'), '00000000')
               ELSE COALESCE(to_char(p_data, 'DDMMYY'), '000000') END $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__FORMATA_DATA_REMESSA(p_data timestamp, p_banco numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE(to_char(p_data, 'DDMMYY'), '000000') $$;
CREATE OR REPLACE FUNCTION ZELTA_FIN__PKG_REMESSA__FORMATA_DATA_REMESSA(p_data timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE(to_char(p_data, 'DDMMYY'), '000000') $$;

-- Triggers: the host's rules on receivables ------------------------------------

-- A settled title cannot change until its settlement is cancelled (clearing
-- DATA_BAIXA is the cancellation and stays allowed).
CREATE OR REPLACE FUNCTION cob_tg_titulo_liquidado() RETURNS trigger
    LANGUAGE plpgsql AS
$$ BEGIN
    RAISE EXCEPTION 'ORA-20001: Título já liquidado não pode ser alterado. Cancele a baixa antes de alterá-lo.';
END $$;
CREATE TRIGGER ZELTA_FIN__TG_TITULO_RECEBER_LIQUIDADO BEFORE UPDATE ON ZELTA_FIN__TITULO_RECEBER
    FOR EACH ROW WHEN (OLD.DATA_BAIXA IS NOT NULL AND NEW.DATA_BAIXA IS NOT NULL)
    EXECUTE FUNCTION cob_tg_titulo_liquidado();

-- A receipt that leaves nothing open settles the title on the receipt's date;
-- removing a receipt reopens it.
CREATE OR REPLACE FUNCTION cob_aberto(p_titulo numeric) RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT ZELTA_FIN__PKG_TITULO_RECEBER__VALOR_ABERTO(p_titulo) $$;
CREATE OR REPLACE FUNCTION cob_tg_recebimento() RETURNS trigger
    LANGUAGE plpgsql AS
$$ BEGIN
    IF TG_OP = 'INSERT' THEN
        UPDATE ZELTA_FIN__TITULO_RECEBER
           SET DATA_BAIXA = COALESCE(NEW.DATA, date_trunc('day', LOCALTIMESTAMP))
         WHERE SEQUENCIAL_TITULO_RECEBER = NEW.SEQUENCIAL_TITULO_RECEBER AND DATA_BAIXA IS NULL
           AND cob_aberto(NEW.SEQUENCIAL_TITULO_RECEBER) <= 0;
    ELSE
        UPDATE ZELTA_FIN__TITULO_RECEBER SET DATA_BAIXA = NULL
         WHERE SEQUENCIAL_TITULO_RECEBER = OLD.SEQUENCIAL_TITULO_RECEBER AND DATA_BAIXA IS NOT NULL
           AND cob_aberto(OLD.SEQUENCIAL_TITULO_RECEBER) > 0;
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER ZELTA_FIN__TG_RECEBIMENTO_TITULO_BAIXA AFTER INSERT OR DELETE ON ZELTA_FIN__RECEBIMENTO_TITULO
    FOR EACH ROW EXECUTE FUNCTION cob_tg_recebimento();
CREATE TRIGGER ZELTA_FIN__TG_RECEBIMENTO_FATURA_BAIXA AFTER INSERT OR DELETE ON ZELTA_FIN__RECEBIMENTO_FATURA
    FOR EACH ROW EXECUTE FUNCTION cob_tg_recebimento();

-- Instructions and receipts belong to an existing title (the host's foreign keys).
CREATE OR REPLACE FUNCTION cob_tg_titulo_existe() RETURNS trigger
    LANGUAGE plpgsql AS
$$ BEGIN
    IF NOT EXISTS (SELECT 1 FROM ZELTA_FIN__TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = NEW.SEQUENCIAL_TITULO_RECEBER) THEN
        RAISE EXCEPTION 'ORA-02291: integrity constraint (ZELTA_FIN.%) violated - parent key not found', TG_ARGV[0];
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER ZELTA_FIN__FK_INSTRUCAO_TITULO_TITULO BEFORE INSERT ON ZELTA_FIN__INSTRUCAO_TITULO
    FOR EACH ROW EXECUTE FUNCTION cob_tg_titulo_existe('FK_INSTRUCAO_TITULO_TITULO');
CREATE TRIGGER ZELTA_FIN__FK_RECEBIMENTO_TITULO_TITULO BEFORE INSERT ON ZELTA_FIN__RECEBIMENTO_TITULO
    FOR EACH ROW EXECUTE FUNCTION cob_tg_titulo_existe('FK_RECEBIMENTO_TITULO_TITULO');
CREATE TRIGGER ZELTA_FIN__FK_RECEBIMENTO_FATURA_TITULO BEFORE INSERT ON ZELTA_FIN__RECEBIMENTO_FATURA
    FOR EACH ROW EXECUTE FUNCTION cob_tg_titulo_existe('FK_RECEBIMENTO_FATURA_TITULO');

-- after the data --

-- Sequences: the server's own, one per row of COB_SEQUENCE (the list
-- schema.sql keeps for both databases); a value once drawn is never drawn
-- again, and CURRVAL is the session's. Made after the data, which sets
-- where each starts.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT NAME, LAST_VALUE, INCREMENT_BY FROM COB_SEQUENCE LOOP
        EXECUTE format('CREATE SEQUENCE %s INCREMENT BY %s START WITH %s',
                       lower(replace(r.NAME, '.', '__')), r.INCREMENT_BY, r.LAST_VALUE + r.INCREMENT_BY);
    END LOOP;
END $$;
DROP TABLE COB_SEQUENCE;
