-- Oracle's functions and operators as the library's translated statements call
-- them on PostgreSQL (schema cob_ora), with Oracle's rules: the empty string
-- is null (no function here returns ''), dates are timestamps without time
-- zone counted in days, a text that is not a number raises
-- "ORA-01722: invalid number".
--
-- A connection runs this script, in one transaction, when the schema is
-- missing or its version (ora_library_version) is not the library's; every
-- statement can run again over an older copy. Changing the script means
-- raising the version here and in postgres_backend.cpp.

CREATE SCHEMA IF NOT EXISTS cob_ora;

-- Text -----------------------------------------------------------------------

-- Oracle's implicit conversion to text: numbers without trailing zeros and
-- without the zero before the point (0.5 -> .5), dates in the session's
-- format DD/MM/YYYY.
CREATE OR REPLACE FUNCTION cob_ora.ora_text(v text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(v, '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_text(v numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT regexp_replace(trim_scale(v)::text, '^(-?)0\.', '\1.') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_text(v double precision) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_text(v::numeric) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_text(v timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT to_char(v, 'DD/MM/YYYY') $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_invalid_number(v text) RETURNS numeric
    LANGUAGE plpgsql IMMUTABLE AS
$$ BEGIN RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02'; END $$;

-- || and CONCAT: null is the empty string, and an empty result is null.
DO $$
DECLARE
    kinds text[] := ARRAY['text', 'numeric', 'timestamp'];
    a text;
    b text;
BEGIN
    FOREACH a IN ARRAY kinds LOOP
        FOREACH b IN ARRAY kinds LOOP
            EXECUTE format('CREATE OR REPLACE FUNCTION cob_ora.ora_concat(a %s, b %s) RETURNS text '
                           'LANGUAGE sql IMMUTABLE PARALLEL SAFE AS '
                           '$f$ SELECT NULLIF(COALESCE(cob_ora.ora_text(a), '''') || COALESCE(cob_ora.ora_text(b), ''''), '''') $f$',
                           a, b);
        END LOOP;
    END LOOP;
END $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_upper(v text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT upper(v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_lower(v text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower(v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_upper(v numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_text(v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_lower(v numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_text(v) $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_length(v text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(char_length(v), 0)::numeric $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_length(v bytea) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(octet_length(v), 0)::numeric $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_length(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT char_length(cob_ora.ora_text(v))::numeric $$;

-- SUBSTR: position 0 is 1, a negative position counts from the end, a length
-- below 1 or a position outside the text gives null.
CREATE OR REPLACE FUNCTION cob_ora.ora_substr(s text, p numeric, l numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN trunc(l) < 1 THEN NULL
               WHEN trunc(p) = 0 THEN NULLIF(substr(s, 1, trunc(l)::int), '')
               WHEN trunc(p) > 0 THEN NULLIF(substr(s, trunc(p)::int, trunc(l)::int), '')
               WHEN char_length(s) + trunc(p) < 0 THEN NULL
               ELSE NULLIF(substr(s, (char_length(s) + trunc(p) + 1)::int, trunc(l)::int), '') END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_substr(s text, p numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN trunc(p) = 0 THEN NULLIF(s, '')
               WHEN trunc(p) > 0 THEN NULLIF(substr(s, trunc(p)::int), '')
               WHEN char_length(s) + trunc(p) < 0 THEN NULL
               ELSE NULLIF(substr(s, (char_length(s) + trunc(p) + 1)::int), '') END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_substr(s numeric, p numeric, l numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_substr(cob_ora.ora_text(s), p, l) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_substr(s numeric, p numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_substr(cob_ora.ora_text(s), p) $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_trim(s text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(btrim(s, ' '), '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_trim(s numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_text(s) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_ltrim(s text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(ltrim(s, ' '), '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_ltrim(s text, t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(ltrim(s, t), '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_ltrim(s numeric, t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(ltrim(cob_ora.ora_text(s), t), '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_rtrim(s text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(rtrim(s, ' '), '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_rtrim(s text, t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(rtrim(s, t), '') $$;

-- LPAD/RPAD: a width below 1 gives null; a longer text is cut to the width.
CREATE OR REPLACE FUNCTION cob_ora.ora_lpad(s text, n numeric, f text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN trunc(n) < 1 THEN NULL ELSE NULLIF(lpad(s, trunc(n)::int, f), '') END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_lpad(s text, n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_lpad(s, n, ' ') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_lpad(s numeric, n numeric, f text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_lpad(cob_ora.ora_text(s), n, f) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_lpad(s numeric, n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_lpad(cob_ora.ora_text(s), n, ' ') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_rpad(s text, n numeric, f text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN trunc(n) < 1 THEN NULL ELSE NULLIF(rpad(s, trunc(n)::int, f), '') END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_rpad(s text, n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_rpad(s, n, ' ') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_rpad(s numeric, n numeric, f text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_rpad(cob_ora.ora_text(s), n, f) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_rpad(s numeric, n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_rpad(cob_ora.ora_text(s), n, ' ') $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_translate(s text, f text, t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(translate(s, f, t), '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_translate(s numeric, f text, t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(translate(cob_ora.ora_text(s), f, t), '') $$;

-- REPLACE: a null pattern leaves the text; a null replacement deletes.
CREATE OR REPLACE FUNCTION cob_ora.ora_replace(s text, f text, t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN f IS NULL THEN s ELSE NULLIF(replace(s, f, COALESCE(t, '')), '') END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_replace(s text, f text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_replace(s, f, NULL) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_replace(s numeric, f text, t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_replace(cob_ora.ora_text(s), f, t) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_replace(s numeric, f text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_replace(cob_ora.ora_text(s), f, NULL) $$;

-- INSTR(text, part [, position [, occurrence]]): a negative position searches
-- backwards from that many characters before the end.
CREATE OR REPLACE FUNCTION cob_ora.ora_instr(s text, sub text, p numeric, occ numeric) RETURNS numeric
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS
$$
DECLARE
    n int := char_length(s);
    m int := char_length(sub);
    pos int := trunc(p);
    want int := trunc(occ);
    found int := 0;
    i int;
BEGIN
    IF s IS NULL OR sub IS NULL OR p IS NULL OR occ IS NULL THEN RETURN NULL; END IF;
    IF want < 1 THEN RAISE EXCEPTION 'ORA-01428: argument is out of range'; END IF;
    IF pos = 0 THEN RETURN 0; END IF;
    IF pos > 0 THEN
        i := pos;
        WHILE i + m - 1 <= n LOOP
            IF substr(s, i, m) = sub THEN
                found := found + 1;
                IF found = want THEN RETURN i; END IF;
            END IF;
            i := i + 1;
        END LOOP;
    ELSE
        i := n + pos + 1;
        WHILE i >= 1 LOOP
            IF i + m - 1 <= n AND substr(s, i, m) = sub THEN
                found := found + 1;
                IF found = want THEN RETURN i; END IF;
            END IF;
            i := i - 1;
        END LOOP;
    END IF;
    RETURN 0;
END
$$;
CREATE OR REPLACE FUNCTION cob_ora.ora_instr(s text, sub text, p numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_instr(s, sub, p, 1) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_instr(s text, sub text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN s IS NULL OR sub IS NULL THEN NULL ELSE strpos(s, sub)::numeric END $$;

-- Numbers ----------------------------------------------------------------------

CREATE OR REPLACE FUNCTION cob_ora.ora_to_number(v text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL
               WHEN btrim(v) ~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN btrim(v)::numeric
               ELSE cob_ora.ora_invalid_number(v) END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_number(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- + and -: numbers; date + days; date - date = days (fractions of a day are
-- hours, minutes and seconds, as in Oracle).
CREATE OR REPLACE FUNCTION cob_ora.ora_add(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_add(a text, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_to_number(a) + b $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_add(a numeric, b text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a + cob_ora.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_add(a text, b text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_to_number(a) + cob_ora.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_add(a timestamp, b numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT a + make_interval(secs => round(b * 86400)::double precision) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_add(a numeric, b timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_add(b, a) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_add(a timestamp, b text) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_add(a, cob_ora.ora_to_number(b)) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_sub(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a - b $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_sub(a text, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_to_number(a) - b $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_sub(a numeric, b text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a - cob_ora.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_sub(a text, b text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_to_number(a) - cob_ora.ora_to_number(b) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_sub(a timestamp, b numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT a - make_interval(secs => round(b * 86400)::double precision) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_sub(a timestamp, b text) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_sub(a, cob_ora.ora_to_number(b)) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_sub(a timestamp, b timestamp) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT EXTRACT(EPOCH FROM (a - b)) / 86400 $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_mod(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN b = 0 THEN a ELSE a - b * trunc(a / b) END $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_trunc(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT trunc(v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_trunc(v numeric, d numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT trunc(v, trunc(d)::int) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_trunc(v text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT trunc(cob_ora.ora_to_number(v)) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_trunc(v text, d numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT trunc(cob_ora.ora_to_number(v), trunc(d)::int) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_trunc(v timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_trunc(v timestamp, f text) RETURNS timestamp
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS
$$
BEGIN
    IF v IS NULL THEN RETURN NULL; END IF;
    CASE upper(COALESCE(f, 'DD'))
        WHEN 'DD', 'DDD', 'J' THEN RETURN date_trunc('day', v);
        WHEN 'MM', 'MON', 'MONTH' THEN RETURN date_trunc('month', v);
        WHEN 'YYYY', 'YY', 'YEAR', 'RRRR' THEN RETURN date_trunc('year', v);
        ELSE RAISE EXCEPTION 'ORA-01898: too many precision specifiers';
    END CASE;
END
$$;

-- ROUND: half away from zero (the server's numeric rounding); a date rounds to
-- the nearest midnight.
CREATE OR REPLACE FUNCTION cob_ora.ora_round(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT round(v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_round(v numeric, d numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT round(v, trunc(d)::int) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_round(v text) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT round(cob_ora.ora_to_number(v)) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_round(v text, d numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT round(cob_ora.ora_to_number(v), trunc(d)::int) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_round(v timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', v + interval '12 hours') $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL ELSE (SELECT max(x) FROM unnest(v) x) END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_least(VARIADIC v anycompatiblearray) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL ELSE (SELECT min(x) FROM unnest(v) x) END $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_nvl2(v anyelement, a anycompatible, b anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NOT NULL THEN a ELSE b END $$;

-- TO_CHAR of a number by a format model: FM, S, L/$, 9, 0, D or '.', G or ','
-- and the NLS text (NLS_NUMERIC_CHARACTERS, NLS_CURRENCY). Without a sign
-- element a positive number keeps a space for its sign; a number too wide
-- for the model is all '#'.
CREATE OR REPLACE FUNCTION cob_ora.ora_number_to_char(v numeric, model text, nls text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS
$$
DECLARE
    dec text := '.';
    grp text := ',';
    currency text := '$';
    fm boolean := false;
    lead boolean := false;
    sign boolean := false;
    body text := '';
    ch text;
    i int := 1;
    u text;
    k int;
    dpos int;
    int_pat text;
    frac_pat text;
    frac_digits int;
    int_digits int;
    neg boolean;
    digits text;
    ip text;
    fp text;
    ires text := '';
    di int;
    first_zero int;
    res text;
    first_char int;
    prefix text;
BEGIN
    IF v IS NULL THEN RETURN NULL; END IF;
    IF model IS NULL THEN RETURN cob_ora.ora_text(v); END IF;
    IF nls IS NOT NULL THEN
        u := upper(nls);
        k := strpos(u, 'NLS_NUMERIC_CHARACTERS');
        IF k > 0 THEN
            u := substr(nls, k);
            u := substr(u, strpos(u, '=') + 1);
            u := ltrim(u, ' ''"');
            IF char_length(u) >= 2 THEN dec := substr(u, 1, 1); grp := substr(u, 2, 1); END IF;
        END IF;
        u := upper(nls);
        k := strpos(u, 'NLS_CURRENCY');
        IF k > 0 THEN
            u := substr(nls, k);
            u := substr(u, strpos(u, '=') + 1);
            u := ltrim(u, ' ''"');
            currency := substring(u from '^[^ ''"]*');
        END IF;
    END IF;
    WHILE i <= char_length(model) LOOP
        ch := upper(substr(model, i, 1));
        IF ch = 'F' AND upper(substr(model, i + 1, 1)) = 'M' THEN fm := true; i := i + 1;
        ELSIF ch IN ('L', '$') THEN lead := true;
        ELSIF ch = 'S' THEN sign := true;
        ELSIF ch IN ('9', '0') THEN body := body || ch;
        ELSIF ch IN ('D', '.') THEN body := body || 'D';
        ELSIF ch IN ('G', ',') THEN body := body || 'G';
        ELSE RAISE EXCEPTION 'ORA-01481: invalid number format model';
        END IF;
        i := i + 1;
    END LOOP;
    dpos := strpos(body, 'D');
    int_pat := CASE WHEN dpos = 0 THEN body ELSE substr(body, 1, dpos - 1) END;
    frac_pat := CASE WHEN dpos = 0 THEN '' ELSE substr(body, dpos + 1) END;
    frac_digits := char_length(regexp_replace(frac_pat, '[^09]', '', 'g'));
    int_digits := char_length(regexp_replace(int_pat, '[^09]', '', 'g'));
    neg := v < 0;
    digits := round(abs(v), frac_digits)::text;
    digits := replace(digits, '.', '');
    IF char_length(digits) <= frac_digits THEN digits := repeat('0', frac_digits + 1 - char_length(digits)) || digits; END IF;
    ip := substr(digits, 1, char_length(digits) - frac_digits);
    fp := substr(digits, char_length(digits) - frac_digits + 1);
    IF ip = '0' THEN ip := ''; END IF;
    IF char_length(ip) > int_digits THEN
        RETURN repeat('#', char_length(body) + 1 + CASE WHEN lead THEN char_length(currency) ELSE 0 END);
    END IF;
    di := char_length(ip);
    first_zero := strpos(int_pat, '0');
    FOR k IN REVERSE char_length(int_pat)..1 LOOP
        ch := substr(int_pat, k, 1);
        IF ch = 'G' THEN
            ires := CASE WHEN di >= 1 OR (first_zero > 0 AND k > first_zero) THEN grp ELSE ' ' END || ires;
            CONTINUE;
        END IF;
        IF di >= 1 THEN
            ires := substr(ip, di, 1) || ires;
            di := di - 1;
        ELSIF first_zero > 0 AND k >= first_zero THEN
            ires := '0' || ires;
        ELSE
            ires := ' ' || ires;
        END IF;
    END LOOP;
    IF btrim(ires) = '' AND frac_digits = 0 AND ires <> '' THEN ires := substr(ires, 1, char_length(ires) - 1) || '0'; END IF;
    res := ires;
    IF dpos > 0 THEN res := res || dec || fp; END IF;
    first_char := char_length(res) - char_length(ltrim(res, ' ')) + 1;
    prefix := CASE WHEN neg THEN '-' WHEN sign THEN '+' ELSE '' END || CASE WHEN lead THEN currency ELSE '' END;
    res := substr(res, 1, first_char - 1) || prefix || substr(res, first_char);
    IF NOT neg AND NOT sign THEN res := ' ' || res; END IF;
    IF fm THEN res := ltrim(res, ' '); END IF;
    RETURN NULLIF(res, '');
END
$$;

-- Dates ----------------------------------------------------------------------

-- TO_CHAR of a date by Oracle's model (the server's own elements serve; RR is
-- Oracle's name for the two-digit year).
CREATE OR REPLACE FUNCTION cob_ora.ora_date_to_char(v timestamp, model text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT NULLIF(to_char(v, replace(replace(replace(replace(model, 'RRRR', 'YYYY'), 'rrrr', 'yyyy'), 'RR', 'YY'), 'rr', 'yy')), '') $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_text(v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v timestamp, model text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN model IS NULL THEN cob_ora.ora_text(v) ELSE cob_ora.ora_date_to_char(v, model) END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_text(v) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v numeric, model text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_number_to_char(v, model, NULL) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v numeric, model text, nls text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_number_to_char(v, model, nls) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT NULLIF(v, '') $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v text, model text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_number_to_char(cob_ora.ora_to_number(v), model, NULL) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_char(v text, model text, nls text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_number_to_char(cob_ora.ora_to_number(v), model, nls) $$;

-- TO_DATE(text [, model]): Oracle's reading, lenient about separators; the
-- session's format is DD/MM/YYYY.
CREATE OR REPLACE FUNCTION cob_ora.ora_to_date(s text, model text) RETURNS timestamp
    LANGUAGE plpgsql STABLE PARALLEL SAFE AS
$$
DECLARE
    y int := NULL;
    mo int := 1;
    d int := 1;
    h int := 0;
    mi int := 0;
    se int := 0;
    pm boolean := false;
    ampm boolean := false;
    p int := 1;
    i int := 1;
    m text := COALESCE(model, 'DD/MM/YYYY');
    n int;
    part text;
    e int;
    k int;
    months text[] := ARRAY['JANUARY','FEBRUARY','MARCH','APRIL','MAY','JUNE','JULY','AUGUST','SEPTEMBER','OCTOBER','NOVEMBER','DECEMBER'];
    found int;
    len int;
    um text;
BEGIN
    IF s IS NULL THEN RETURN NULL; END IF;
    um := upper(m);
    WHILE i <= char_length(m) LOOP
        -- separators of the text are skipped before each element
        IF substr(um, i, 2) IN ('FM', 'FX') THEN i := i + 2; CONTINUE; END IF;
        len := 0;
        IF substr(um, i, 4) IN ('YYYY', 'RRRR') THEN len := 4;
        ELSIF substr(um, i, 2) IN ('YY', 'RR') THEN len := -2;
        ELSIF substr(um, i, 5) = 'MONTH' OR substr(um, i, 3) = 'MON' THEN len := -3;
        ELSIF substr(um, i, 4) = 'HH24' THEN len := 2;
        ELSIF substr(um, i, 4) = 'HH12' OR substr(um, i, 2) IN ('HH', 'MM', 'DD', 'MI', 'SS') THEN len := 2;
        ELSIF substr(um, i, 2) IN ('AM', 'PM') THEN len := -4;
        END IF;
        IF len = 0 THEN
            IF substr(m, i, 1) = '"' THEN
                e := strpos(substr(m, i + 1), '"');
                IF e = 0 THEN e := char_length(m) - i + 1; END IF;
                p := p + e - 1;
                i := i + e + 1;
                CONTINUE;
            END IF;
            IF substr(um, i, 1) ~ '[A-Z]' THEN RAISE EXCEPTION 'ORA-01821: date format not recognized'; END IF;
            i := i + 1;
            CONTINUE;
        END IF;
        WHILE p <= char_length(s) AND substr(s, p, 1) !~ '[[:alnum:]]' LOOP p := p + 1; END LOOP;
        IF len = -3 THEN
            found := 0;
            FOR k IN 1..12 LOOP
                IF upper(substr(s, p, char_length(months[k]))) = months[k] THEN found := k; p := p + char_length(months[k]); EXIT;
                ELSIF upper(substr(s, p, 3)) = substr(months[k], 1, 3) THEN found := k; p := p + 3; EXIT;
                END IF;
            END LOOP;
            IF found = 0 THEN RAISE EXCEPTION 'ORA-01843: not a valid month'; END IF;
            mo := found;
            i := i + CASE WHEN substr(um, i, 5) = 'MONTH' THEN 5 ELSE 3 END;
            CONTINUE;
        END IF;
        IF len = -4 THEN
            IF upper(substr(s, p, 2)) = 'PM' THEN pm := true; END IF;
            p := p + 2;
            i := i + 2;
            CONTINUE;
        END IF;
        part := substring(substr(s, p) from CASE WHEN len = -2 OR len = 4 THEN '^[0-9]{1,4}' ELSE '^[0-9]{1,2}' END);
        IF part IS NULL THEN
            RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
        END IF;
        p := p + char_length(part);
        n := part::int;
        IF substr(um, i, 4) IN ('YYYY', 'RRRR') THEN y := n; i := i + 4;
        ELSIF substr(um, i, 2) IN ('YY', 'RR') THEN
            IF char_length(part) <= 2 THEN
                IF substr(um, i, 2) = 'RR' THEN y := CASE WHEN n < 50 THEN 2000 ELSE 1900 END + n;
                ELSE y := (EXTRACT(YEAR FROM LOCALTIMESTAMP)::int / 100) * 100 + n;
                END IF;
            ELSE
                y := n;
            END IF;
            i := i + 2;
        ELSIF substr(um, i, 2) = 'MM' THEN mo := n; i := i + 2;
        ELSIF substr(um, i, 2) = 'DD' THEN d := n; i := i + 2;
        ELSIF substr(um, i, 4) = 'HH24' THEN h := n; i := i + 4;
        ELSIF substr(um, i, 4) = 'HH12' THEN h := n; ampm := true; i := i + 4;
        ELSIF substr(um, i, 2) = 'HH' THEN h := n; ampm := true; i := i + 2;
        ELSIF substr(um, i, 2) = 'MI' THEN mi := n; i := i + 2;
        ELSIF substr(um, i, 2) = 'SS' THEN se := n; i := i + 2;
        END IF;
    END LOOP;
    WHILE p <= char_length(s) AND substr(s, p, 1) = ' ' LOOP p := p + 1; END LOOP;
    IF p <= char_length(s) THEN
        RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string';
    END IF;
    IF y IS NULL THEN y := EXTRACT(YEAR FROM LOCALTIMESTAMP)::int; END IF;
    IF ampm THEN
        IF h < 1 OR h > 12 THEN RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12'; END IF;
        h := h % 12 + CASE WHEN pm THEN 12 ELSE 0 END;
    END IF;
    IF mo < 1 OR mo > 12 THEN RAISE EXCEPTION 'ORA-01843: not a valid month'; END IF;
    IF d < 1 OR d > EXTRACT(DAY FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
        RAISE EXCEPTION 'ORA-01839: date not valid for month specified';
    END IF;
    IF h > 23 THEN RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23'; END IF;
    IF mi > 59 THEN RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59'; END IF;
    IF se > 59 THEN RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59'; END IF;
    RETURN make_timestamp(y, mo, d, h, mi, se);
END
$$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_date(s text) RETURNS timestamp
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_to_date(s, NULL) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_date(v timestamp) RETURNS timestamp
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_to_date(cob_ora.ora_text(v), NULL) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_to_date(v timestamp, model text) RETURNS timestamp
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_to_date(cob_ora.ora_text(v), model) $$;

-- ADD_MONTHS: the last day of a month stays the last day.
CREATE OR REPLACE FUNCTION cob_ora.ora_add_months(v timestamp, n numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN date_trunc('day', v) = date_trunc('month', v) + interval '1 month' - interval '1 day'
               THEN date_trunc('month', v) + make_interval(months => trunc(n)::int + 1) - interval '1 day'
                    + (v - date_trunc('day', v))
               ELSE v + make_interval(months => trunc(n)::int) END $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_add_months(v text, n numeric) RETURNS timestamp
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_add_months(cob_ora.ora_to_date(v), n) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_last_day(v timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT date_trunc('month', v) + interval '1 month' - interval '1 day' + (v - date_trunc('day', v)) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_last_day(v text) RETURNS timestamp
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT cob_ora.ora_last_day(cob_ora.ora_to_date(v)) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_months_between(a timestamp, b timestamp) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT (EXTRACT(YEAR FROM a) - EXTRACT(YEAR FROM b)) * 12 + EXTRACT(MONTH FROM a) - EXTRACT(MONTH FROM b)
          + CASE WHEN EXTRACT(DAY FROM a) = EXTRACT(DAY FROM b)
                   OR (cob_ora.ora_last_day(date_trunc('day', a)) = date_trunc('day', a)
                       AND cob_ora.ora_last_day(date_trunc('day', b)) = date_trunc('day', b)) THEN 0
                 ELSE (EXTRACT(EPOCH FROM (a - date_trunc('month', a))) - EXTRACT(EPOCH FROM (b - date_trunc('month', b))))
                      / 86400 / 31 END $$;

-- SYSDATE: the server's clock in the session's time zone, to the second.
CREATE OR REPLACE FUNCTION cob_ora.ora_sysdate() RETURNS timestamp
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT date_trunc('second', statement_timestamp())::timestamp $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_user() RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT upper(session_user::text) $$;
CREATE OR REPLACE FUNCTION cob_ora.ora_uid() RETURNS numeric
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT oid::bigint::numeric FROM pg_roles WHERE rolname = session_user $$;

CREATE OR REPLACE FUNCTION cob_ora.ora_library_version() RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT 1 $$;
