SELECT 'it''s :not_a_param' A, "Data" /* :nor_this */, TO_CHAR(:V, 'FM9G999D00', 'NLS_NUMERIC_CHARACTERS = ,.') B, NVL2(:X, 1, 0) C -- :nor_that
FROM DUAL WHERE ROWNUM = 1 AND :X || 'A' IS NOT NULL
