/*
 * Turns the reason codes of bank return files into readable texts, with one table per bank. Each
 * MotivosX accessor builds its table once, in a function-local static, and returns a const
 * reference to it. A TabelaMotivos files sections (code to text) under occurrence numbers. Several
 * tables are assembled from shared sections through com, which rewords or adds codes, and so,
 * which keeps a chosen subset. TabelaMotivos::texto resolves one code, and JuntaMotivos cuts a raw
 * field into codes and joins their texts through texto. MotivosRural has a different shape
 * (integer positions to lists of texts), so neither function reads it.
 */
#include "retorno/motivos.h"

#include "core/utf8.h"
#include "retorno/conversoes.h"

namespace cob::retorno {

namespace {

using Secao = TabelaMotivos::Secao;

// A section with some of its texts reworded.
Secao com(Secao base, const Secao& trocas) {
    // Each replacement overwrites the base text when the code already exists and inserts it when
    // it does not, so com both rewords and extends. Because base arrives by value, the shared
    // section passed in is never altered. For example, industrialEntradaRejeitada's call keeps 03
    // as in abcEntradaRejeitada, replaces 25 and adds AE.
    for (const auto& [codigo, texto] : trocas) base[codigo] = texto;
    // The result is a new section that the caller stores in its own static, so each composition
    // runs only once per accessor.
    return base;
}

// ---------------------------------------------------------------------------
// The tables of the banks whose collection runs on the same platform (ABC
// Brasil, Sofisa, Industrial do Brasil, Rendimento, Daycoval): rejected entry
// (03), rejected write-off (15) and rejected instruction (16).

const Secao& abcEntradaRejeitada() {
    // Built on the first call and kept for the rest of the run; C++ initialises a function-local
    // static exactly once, even when threads race on the first call. industrialEntradaRejeitada,
    // MotivosSofisa and MotivosRendimento all start from this section. Rewording a code here
    // therefore changes those tables too, unless they override that code. For example, 42 and 46
    // flow into MotivosRendimento because it copies them back from here.
    static const Secao s = {
        {"03", "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
        {"04", "Sigla do Estado inválida"},
        {"05", "Data de Vencimento inválida ou fora do prazo mínimo"},
        {"06", "Código do Banco inválido"},
        {"08", "Nome do sacado não informado"},
        {"10", "Logradouro não informado"},
        {"14", "Registro em duplicidade"},
        {"19", "Data de desconto inválida ou maior que a data de vencimento"},
        {"20", "Valor de IOF não numérico"},
        {"22", "Valor de desconto + abatimento maior que o valor do título"},
        {"25", "CGC ou CPF do sacado inválido (aceito com restrições)"},
        {"26", "Espécie de documento inválida"},
        {"27", "Data de emissão do título inválida"},
        {"28", "Seu número não informado"},
        {"29", "CEP é igual a espaço ou zeros; ou não numérico"},
        {"30", "Valor do título não numérico ou inválido"},
        {"36", "Valor de permanência não numérico "},
        {"37", "Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
        {"38", "Valor de desconto/dia não numérico"},
        {"39", "Valor de desconto/dia será maior que o valor do título"},
        {"42", "Título já existente em nossos registros. Nosso número não aceito"},
        {"43", "Título enviado em duplicidade nesse movimento"},
        {"44", "Título zerado ou em branco; ou não numérico na remessa"},
        {"46", "Título enviado fora da faixa de Nosso Número, estipulada para o cliente."},
        {"53", "Prazo de vencimento do título excede ao da contratação"},
        {"54", "Banco informado não é nosso correspondente 140-142"},
        {"55", "Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
        {"56", "Nosso número no correspondente não foi informado"},
        {"57", "Remessa contendo duas instruções incompatíveis - não protestar e dias de protesto ou prazo para "
               "protesto inválido"},
        {"58", "Entradas Rejeitadas - Reprovado no Represamento para Análise"},
        {"60", "CGC/CPF do sacado inválido - título recusado"},
        {"87", "Excede Prazo máximo entre emissão e vencimento"},
        {"AG", "Movto não permitido para título À Vista/De Apresentação"},
        {"AK", "Título pertence a outro cliente"},
        {"AL", "Sacado impedido de entrar nesta cobrança"},
        {"AY", "Título deve estar em aberto e vencido para acatar protesto"},
        {"BC", "Análise gerencial-sacado inválido p/operação crédito"},
        {"BD", "Análise gerencial-sacado inadimplente"},
        {"BE", "Análise gerencial-sacado difere do exigido"},
        {"BF", "Análise gerencial-vencto excede vencto da operação de crédito"},
        {"BG", "Análise gerencial-sacado com baixa liquidez"},
        {"BH", "Análise gerencial-sacado excede concentração"},
        {"CB", "Título possui protesto efetivado/a efetivar hoje"},
        {"CC", "Valor de iof incompatível com a espécie documento"},
        {"CD", "Efetivação de protesto sem agenda válida"},
        {"CE", "Título não aceito - pessoa física"},
        {"CF", "Excede prazo máximo da entrada ao vencimento"},
        {"CG", "Título não aceito - por análise gerencial"},
        {"CH", "Título em espera - em análise pelo banco"},
    };
    // The reference stays valid for the whole program, so derived tables can read it while their
    // own statics are being initialised.
    return s;
}

// The write-off section (occurrence 15) used unchanged by MotivosAbc, MotivosSofisa,
// MotivosIndustrial, MotivosRendimento and MotivosDaycoval.
const Secao& abcBaixaRejeitada() {
    // Only three codes. An occurrence-15 code outside them falls through to the
    // kQualquerOcorrencia section, which none of those five tables defines, so texto returns an
    // empty string.
    static const Secao s = {
        {"05", "Solicitação de baixa para título já baixado ou liquidado"},
        {"06", "Solicitação de baixa para título não registrado no sistema"},
        {"08", "Solicitação de baixa para título em float"},
    };
    return s;
}

// The instruction section (occurrence 16) for the same five tables. MotivosDaycoval starts from it
// and rewords six texts through com instead of listing its own.
const Secao& abcInstrucaoRejeitada() {
    // Code 99 is an ordinary key and not a catch-all: an unlisted code is retried only under
    // kQualquerCodigo, which this section does not hold.
    static const Secao s = {
        {"04", "Data de vencimento não numérica ou inválida"},
        {"14", "Registro em duplicidade"},
        {"20", "Campo livre não informado"},
        {"21", "Título não registrado no sistema"},
        {"22", "Título baixado ou liquidado"},
        {"27", "Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
        {"28", "Título tem instrução de cartório ativa"},
        {"29", "Título não tem instrução de carteira ativa"},
        {"30", "Existe instrução de não protestar, ativa para o título"},
        {"37", "Título Descontado - Instrução não permitida para a carteira"},
        {"38", "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
        {"39", "Título em cartório"},
        {"40", "Instrução recusada - Reprovado no Represamento para Análise"},
        {"99", "Ocorrência desconhecida na remessa"},
    };
    return s;
}

// Industrial do Brasil's rejected entries: ABC Brasil's, with the codes of its
// managerial analysis and the guarantor's address, and five texts of its own.
const Secao& industrialEntradaRejeitada() {
    // Composed from the finished abcEntradaRejeitada section. That function's static is
    // initialised first because it is called inside this initialiser. The list below replaces the
    // texts of 25, 36, 42, 46 and 60, and adds every other code it names, from AE through DJ.
    static const Secao s = com(abcEntradaRejeitada(),
                               {
                                   {"25", "CNPJ ou CPF do sacado inválido (aceito com restrições)"},
                                   {"36", "Valor de permanência não numérico"},
                                   {"42", "Título já existente em nossos registros. Nosso número não aceito "},
                                   {"46", "Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
                                   {"60", "CNPJ/CPF do sacado inválido - título recusado"},
                                   {"AE", "Título não possui abatimento"},
                                   {"CJ", "Análise gerencial-vencto do titulo abaixo przcurto"},
                                   {"CK", "Análise gerencial-vencto do titulo abaixo przlongo"},
                                   {"CS", "Título rejeitado pela checagem de duplicatas"},
                                   {"CT", "Título não aceito - cartório"},
                                   {"DA", "Análise gerencial - Entrada de Título Descontado com limite cancelado"},
                                   {"DB", "Análise gerencial - Entrada de Título Descontado com limite vencido"},
                                   {"DC", "Análise gerencial - cedente com limite cancelado"},
                                   {"DD", "Análise gerencial - cedente é sacado e teve seu limite cancelado"},
                                   {"DE", "Análise gerencial - apontamento no Serasa"},
                                   {"DG", "Endereço sacador/avalista não informado"},
                                   {"DH", "Cep do sacador/avalista não informado"},
                                   {"DI", "Cidade do sacador/avalista não informado"},
                                   {"DJ", "Estado do sacador/avalista inválido ou n informado"},
                               });
    // Section 3 of MotivosIndustrial, and the starting point that MotivosRendimento extends again.
    return s;
}

// ---------------------------------------------------------------------------
// The rejection tables of Fibra's first layout and of Votorantim share their
// write-off, instruction and change sections (the codes each bank lists).

const Secao& baixaRejeitadaMaiusculas() {
    // Shared write-off section in upper case. MotivosVotorantim takes all seven codes.
    // MotivosFibra keeps six of them (all but 10) through so, and MotivosFibraV3 keeps only 05, 06
    // and 08.
    static const Secao s = {
        {"01", "CARTEIRA/NOSSO NÚMERO NÃO NUMÉRICO"},
        {"04", "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
        {"05", "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
        {"06", "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
        {"07", "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
        {"08", "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
        {"10", "VALOR DO TÍTULO FAZ PARTE DE GARANTIA DE EMPRÉSTIMO"},
    };
    // Returned by const reference so that so can copy from it without building another section.
    return s;
}

const Secao& instrucaoRejeitadaMaiusculas() {
    // MotivosFibra and MotivosVotorantim both use this section whole as occurrence 16, so a change
    // here reaches both tables.
    static const Secao s = {
        {"01", "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
        {"06", "NOSSO NÚMERO IGUAL A ZEROS"},
        {"09", "CNPJ/CPF DO SACADOR/AVALISTA INVÁLIDO"},
        {"10", "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
        {"14", "REGISTRO EM DUPLICIDADE"},
        {"15", "CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
        {"21", "TÍTULO NÃO REGISTRADO NO SISTEMA"},
        {"22", "TÍTULO BAIXADO OU LIQUIDADO"},
        {"23", "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
        {"24", "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
        {"25", "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
        {"26", "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
        {"27", "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
        {"28", "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
        {"29", "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO"},
        {"30", "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
        {"31", "EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO"},
        {"32", "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
        {"33", "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
        {"34", "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
        {"35", "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
        {"36", "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
        {"37", "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
    };
    return s;
}

const Secao& alteracaoRejeitadaMaiusculas() {
    // Twenty-two codes. MotivosVotorantim uses all of them as section 17. MotivosFibra takes
    // nineteen, leaving out 20, 23 and 41.
    static const Secao s = {
        {"02", "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
        {"04", "SIGLA DO ESTADO INVÁLIDA"},
        {"05", "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
        {"06", "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
        {"08", "NOME DO SACADO COM O MESMO CONTEÚDO"},
        {"09", "AGÊNCIA/CONTA INCORRETA"},
        {"11", "CEP INVÁLIDO"},
        {"13", "SEU NÚMERO COM O MESMO CONTEÚDO"},
        {"16", "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
        {"20", "ESPÉCIE INVÁLIDA"},
        {"21", "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
        {"23", "DATA DE EMISSÃO DO TÍTULO INVÁLIDA OU COM MESMO CONTEÚDO"},
        {"41", "CAMPO ACEITE INVÁLIDO OU COM MESMO CONTEÚDO"},
        {"53", "INSTRUÇÃO COM O MESMO CONTEÚDO"},
        {"54", "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
        {"55", "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
        {"56", "CNPJ/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
        {"57", "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
        {"60", "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
        {"61", "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
        {"66", "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
        {"81", "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
    };
    return s;
}

// The codes of `base` that a bank lists.
Secao so(const Secao& base, std::initializer_list<const char*> codigos) {
    // Starts empty and receives only the requested codes. A code named twice in codigos simply
    // writes the same entry again.
    Secao s;
    // The lookup uses at on the const base, so every listed code must exist there. For example,
    // MotivosFibra asks for 01, 04, 05, 06, 07 and 08, and all six are present in
    // baixaRejeitadaMaiusculas.
    for (const char* c : codigos) s[c] = base.at(c);
    // Built at static-initialisation time of the caller, so the subset is computed once per table.
    return s;
}

}  // namespace

// Resolves one code in two stages: first the section filed under the occurrence itself, then the
// section filed under kQualquerOcorrencia. The first text found wins. An empty string means
// neither stage matched.
std::string TabelaMotivos::texto(double ocorrencia, const std::string& codigo) const {
    // Tries the exact code, then the kQualquerCodigo entry of the same section. It returns a
    // pointer into that section, or null when both are absent, so a stored text can be told apart
    // from no entry at all.
    auto procura = [&](const Secao& s) -> const std::string* {
        auto c = s.find(codigo);
        // The wildcard entry is consulted only inside the section already chosen. A section
        // holding kQualquerCodigo, such as MotivosProsper's section 3, therefore answers every
        // code of its occurrence, and the second stage is never reached for that occurrence.
        if (c == s.end()) c = s.find(kQualquerCodigo);
        // The pointer refers into secoes of this table, which texto never modifies, so it stays
        // valid until the text is copied out below.
        return c == s.end() ? nullptr : &c->second;
    };
    // The occurrence arrives as a double, and truncating it to int gives the candidate section
    // key.
    const int o = static_cast<int>(ocorrencia);
    // Only a whole number selects an occurrence section. With 3.0, o is 3 and section 3 is
    // searched. With 3.5, o is also 3, but 3.0 differs from 3.5, so the call goes straight to the
    // any-occurrence section.
    if (static_cast<double>(o) == ocorrencia) {
        const auto s = secoes.find(o);
        // When section o exists but procura finds neither the code nor a wildcard there, control
        // falls through to the any-occurrence section instead of returning empty.
        if (s != secoes.end())
            if (const std::string* t = procura(s->second)) return *t;
    }
    // Reached by every call that has not returned yet, whole occurrence or not. Some tables, such
    // as MotivosUnibanco and MotivosBic, hold only this section, so for them the occurrence number
    // has no effect on the result.
    const auto todas = secoes.find(kQualquerOcorrencia);
    if (todas != secoes.end())
        if (const std::string* t = procura(todas->second)) return *t;
    // Empty when neither stage matched. For example, MotivosHsbc with occurrence 2 has no section
    // 2 and no any-occurrence section, so every code yields this empty string.
    return {};
}

// Converts a raw reason field into text for the given occurrence. Juncao::CodigoUnico treats the
// whole field as one code. The other modes cut the field into fixed-width codes and accumulate
// their texts onto the texto argument, so a caller can pass in an existing message to extend.
std::string JuntaMotivos(const TabelaMotivos& tabela, Juncao juncao, double ocorrencia, std::string_view campo,
                         int tamanhoCodigo, std::string texto) {
    // In single-code mode, tamanhoCodigo and the incoming texto are both ignored, and the result
    // is the looked-up text alone.
    if (juncao == Juncao::CodigoUnico) {
        // Trimming first means a blank field returns an empty string without any lookup, and
        // surrounding padding does not stop a code from matching its key.
        const std::string codigo = trim(campo);
        return codigo.empty() ? std::string() : tabela.texto(ocorrencia, codigo);
    }
    // A width of zero or less is replaced by two, the width used by most tables here. The
    // four-character tables (MotivosKobold, MotivosTrendBank, MotivosVotorantimQuatro) need
    // tamanhoCodigo set to 4 explicitly.
    if (tamanhoCodigo <= 0) tamanhoCodigo = 2;
    // The field is trimmed once as a whole, so outer padding does not shift the cut points, while
    // inner blanks still fill their slots.
    std::string resto = trim(campo);
    // Ends once every character of the trimmed field has been consumed. An empty field returns
    // texto unchanged.
    while (!resto.empty()) {
        // Takes the leading tamanhoCodigo characters of what remains. With "0305  14" and width 2,
        // the pieces are "03", "05", "  " and "14".
        std::string codigo = leftChars(resto, static_cast<std::size_t>(tamanhoCodigo));
        // Erases the byte size of the piece actually returned, not tamanhoCodigo, so the next cut
        // starts exactly where this one ended, whatever length leftChars produced.
        resto.erase(0, codigo.size());
        // Trimming happens after the cut, so a slot such as " 3" becomes "3", which is not a
        // two-digit key and finds no text.
        codigo = trim(codigo);
        // An all-blank slot, like the "  " in the example above, is skipped before any lookup and
        // adds no separator.
        if (codigo.empty()) continue;
        // Every code of one field is resolved with the same occurrence, so they all read from the
        // same section and share its fallback.
        const std::string t = tabela.texto(ocorrencia, codigo);
        // Adiciona passes only non-empty texts to AdicionaMotivo, so a code that resolves to
        // nothing leaves texto as it was.
        if (juncao == Juncao::Adiciona) {
            if (!t.empty()) AdicionaMotivo(texto, t);
        } else {
            // Any other mode inserts ", " whenever texto already holds something, including a
            // caller-supplied texto, and does so even when t is empty. With MotivosAbc, occurrence
            // 3, an empty texto and the field "0514", the result is the text of 05, then ", ",
            // then the text of 14.
            if (!texto.empty()) texto += ", ";
            texto += t;
        }
    }
    // Returns the accumulated text, which starts from the caller's texto argument.
    return texto;
}

// MotivosAbc: occurrences 3, 15 and 16 read the three shared sections above. Any other occurrence,
// and any code those sections lack, yields an empty string, because the table has no
// any-occurrence section.
const TabelaMotivos& MotivosAbc() {
    // The braced list fills secoes with one entry per occurrence. Calling the section accessors
    // here forces their statics to be initialised first.
    static const TabelaMotivos t{
        {{3, abcEntradaRejeitada()}, {15, abcBaixaRejeitada()}, {16, abcInstrucaoRejeitada()}}};
    return t;
}

// MotivosSofisa uses the same three sections as MotivosAbc, except that section 3 is rebuilt
// through com, which changes only code 42. Its text here ends with a trailing space.
const TabelaMotivos& MotivosSofisa() {
    // This com call runs once, while MotivosSofisa's static is initialised, and produces a
    // separate section, so abcEntradaRejeitada keeps its own 42.
    static const TabelaMotivos t{{
        {3, com(abcEntradaRejeitada(), {{"42", "Título já existente em nossos registros. Nosso número não aceito "}})},
        {15, abcBaixaRejeitada()},
        {16, abcInstrucaoRejeitada()},
    }};
    return t;
}

// MotivosIndustrial matches MotivosAbc except for section 3, which is industrialEntradaRejeitada
// with its rewordings and extra codes.
const TabelaMotivos& MotivosIndustrial() {
    static const TabelaMotivos t{
        {{3, industrialEntradaRejeitada()}, {15, abcBaixaRejeitada()}, {16, abcInstrucaoRejeitada()}}};
    return t;
}

// MotivosRendimento starts from industrialEntradaRejeitada. It then puts back the
// abcEntradaRejeitada texts for 42 and 46, undoing the rewording of those two codes, and adds
// seven codes of its own.
const TabelaMotivos& MotivosRendimento() {
    // The two at calls need 42 and 46 to remain in abcEntradaRejeitada. Removing either code there
    // makes this initialiser fail when MotivosRendimento is first called.
    static const TabelaMotivos t{{
        {3, com(industrialEntradaRejeitada(),
                {
                    {"42", abcEntradaRejeitada().at("42")},
                    {"46", abcEntradaRejeitada().at("46")},
                    {"51", "Tipo/Número de Inscrição Sacador/Avalista Inválido"},
                    {"DM", "Cliente sem Código de Flash cadastrado no cobrador"},
                    {"DN", "Título Descontado com Prazo ZERO - Recusado"},
                    {"DO", "Título em Prejuízo"},
                    {"DP", "Data de Referência menor que a Data de Emissão do Título"},
                    {"DT", "Nosso Número do Correspondente não deve ser informado"},
                    {"EB", "HSBC não aceita endereço de sacado com mais de 38 caracteres"},
                })},
        {15, abcBaixaRejeitada()},
        {16, abcInstrucaoRejeitada()},
    }};
    return t;
}

// MotivosDaycoval writes section 3 out in full rather than deriving it. It holds only numeric
// codes, with none of the letter codes from abcEntradaRejeitada. It adds 07, 16, 17, 24, 41 and
// 45, and lacks 58, 60 and 87.
const TabelaMotivos& MotivosDaycoval() {
    // Section 16 below is the abcInstrucaoRejeitada section reworded at 04, 20, 22, 27, 29 and 40.
    // Every other instruction code keeps the shared text.
    static const TabelaMotivos t{{
        {3,
         {
             {"03", "CEP inválido - não temos cobrador - Cobrador não Localizado"},
             {"04", "Sigla do Estado inválida"},
             {"05", "Data de Vencimento inválida ou fora do prazo mínimo"},
             {"06", "Código do Banco inválido"},
             {"07", "Valor do título é menor ou igual a zero"},
             {"08", "Nome do sacado não informado"},
             {"10", "Logradouro não informado"},
             {"14", "Registro em duplicidade"},
             {"16", "Nosso número inválido"},
             {"17", "Espécie de documento não permitida para a carteira"},
             {"19", "Data de desconto inválida ou maior que a data de vencimento"},
             {"20", "Valor de IOF não numérico"},
             {"22", "Valor de desconto + abatimento maior que o valor do título"},
             {"24", "Data de vencimento anterior à data de emissão"},
             {"25", "CNPJ ou CPF do sacado inválido (aceito com restrições)"},
             {"26", "Espécie de documento inválida"},
             {"27", "Data de emissão do título inválida"},
             {"28", "Seu número não informado"},
             {"29", "CEP é igual a espaço ou zeros; ou não numérico"},
             {"30", "Valor do título não numérico ou inválido"},
             {"36", "Valor de permanência não numérico"},
             {"37", "Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
             {"38", "Valor de desconto/dia não numérico"},
             {"39", "Valor de desconto/dia será maior que o valor do título"},
             {"41", "Agência/conta do cedente inválida"},
             {"42", "Título já existente em nossos registros. Nosso número não aceito"},
             {"43", "Título enviado em duplicidade nesse movimento"},
             {"44", "Título zerado ou em branco; ou não numérico na remessa"},
             {"45", "Nome do sacador/avalista não informado"},
             {"46", "Título enviado fora da faixa de Nosso Número, estipulada para o cliente."},
             {"53", "Prazo de vencimento do título excede ao da contratação"},
             {"54", "Banco informado não é nosso correspondente 140-142"},
             {"55", "Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
             {"56", "Nosso número no correspondente não foi informado"},
             {"57", "Remessa contendo duas instruções incompatíveis - não protestar e dias de protesto ou prazo "
                    "para protesto inválido"},
         }},
        {15, abcBaixaRejeitada()},
        {16, com(abcInstrucaoRejeitada(),
                 {
                     {"04", "Data de Vencimento não numérica ou inválida"},
                     {"20", "Campo livre informado"},
                     {"22", "Título baixada ou liquidado"},
                     {"27", "Instrução não aceita, pôr não ter sido emitida ordem de protesto ao cartório"},
                     {"29", "Título não tem instrução de cartório ativa"},
                     {"40", "Instrução recusada - cobrança vinculada / caucionada"},
                 })},
    }};
    return t;
}

// MotivosFibra has its own upper-case section 3. Sections 15, 16 and 17 come from the shared
// upper-case sections, with 15 and 17 cut down through so to the codes this table lists.
const TabelaMotivos& MotivosFibra() {
    // The occurrence picks the section, so codes never cross sections. With occurrence 3, code 10
    // gives "CARTEIRA NÃO PERMITIDA". With occurrence 15, code 10 finds nothing, because so left
    // 10 out and there is no any-occurrence section.
    static const TabelaMotivos t{{
        {3,
         {
             {"01", "CARTEIRA INVÁLIDA"},
             {"04", "CÓDIGO OCORRÊNCIA INVÁLIDA"},
             {"05", "CÓDIGO OCORRÊNCIA NÃO NUMÉRICO"},
             {"06", "NOSSO NÚMERO IGUAL A ZEROS"},
             {"07", "AGÊNCIA/CONTA/DÍGITO INVÁLIDO"},
             {"08", "NOSSO NÚMERO INVÁLIDO"},
             {"09", "NOSSO NÚMERO DUPLICADO"},
             {"10", "CARTEIRA NÃO PERMITIDA"},
             {"11", "DATA DE VENCIMENTO INVÁLIDA"},
             {"12", "CEP IRREGULAR"},
             {"13", "SIGLA DO ESTADO INVÁLIDA"},
             {"14", "VALOR DO TÍTULO INVÁLIDO"},
             {"15", "ESPÉCIE DO TÍTULO INVÁLIDA"},
             {"16", "DATA DE EMISSÃO INVÁLIDA"},
             {"18", "VENCIMENTO FORA DO PRAZO DE OPERAÇÃO"},
             {"19", "DATA DE VENCIMENTO ANTERIOR À DATA DE EMISSÃO"},
             {"20", "VALOR DO TÍTULO MENOR QUE O MÍNIMO PERMITIDO"},
             {"21", "ESPÉCIE NÃO PERMITIDA PARA A CARTEIRA"},
             {"22", "ACEITE INVÁLIDO"},
             {"23", "CÓDIGO DE JUROS DE MORA INVÁLIDO"},
             {"24", "VALOR DE JUROS DE MORA INVÁLIDO"},
             {"25", "DATA DE DESCONTO INVÁLIDA"},
             {"26", "VALOR DO DESCONTO INVÁLIDO"},
             {"27", "VALOR DO DESCONTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
             {"28", "VALOR DO IOF INVÁLIDO"},
             {"29", "VALOR DO ABATIMENTO INVÁLIDO"},
             {"30", "VALOR DO ABATIMENTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
             {"31", "CÓDIGO DE PROTESTO INVÁLIDO"},
             {"32", "PRAZO PARA PROTESTO INVÁLIDO"},
             {"33", "PEDIDO DE PROTESTO NÃO PERMITIDO PARA O TÍTULO"},
             {"34", "CÓDIGO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
             {"35", "PRAZO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
             {"37", "CÓDIGO DA MOEDA INVÁLIDO"},
             {"38", "TIPO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
             {"40", "NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
             {"41", "CNPJ/CPF DO SACADO NÃO NUMÉRICO OU IGUAL A ZEROS"},
             {"42", "NOME DO SACADO NÃO INFORMADO"},
             {"43", "ENDEREÇO DO SACADO NÃO INFORMADO"},
             {"44", "BAIRRO DO SACADO NÃO INFORMADO"},
             {"45", "CIDADE DO SACADO NÃO INFORMADA"},
             {"46", "CEP NÃO NUMÉRICO OU INVÁLIDO"},
             {"47", "CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
             {"48", "CEP SEM PRAÇA DE COBRANÇA"},
             {"49", "NOME DO SACADOR/AVALISTA NÃO INFORMADO"},
             {"50", "TIPO DE INSCRIÇÃO DO SACADOR/AVALISTA INVÁLIDO"},
             {"51", "NÚMERO DE INSCRIÇÃO DO SACADOR/AVALISTA INVÁLIDO"},
             {"52", "ENDEREÇO DO SACADOR/AVALISTA NÃO INFORMADO"},
             {"53", "BANCO CORRESPONDENTE NÃO CADASTRADO"},
             {"54", "BANCO CORRESPONDENTE NÃO COBRA ESTE CEP"},
             {"55", "NOSSO NÚMERO NO CORRESPONDENTE NÃO INFORMADO"},
             {"56", "VENCIMENTO INFERIOR AO PRAZO ACEITO PELO CORRESPONDENTE"},
             {"57", "REGISTRO DUPLICADO NO MESMO MOVIMENTO"},
             {"58", "SEU NÚMERO NÃO INFORMADO"},
             {"59", "TÍTULO JÁ CADASTRADO"},
             {"60", "MOVIMENTO PARA TÍTULO NÃO CADASTRADO"},
             {"61", "CÓDIGO DE MULTA INVÁLIDO"},
             {"62", "DATA DA MULTA INVÁLIDA"},
             {"63", "VALOR OU PERCENTUAL DA MULTA INVÁLIDO"},
             {"64", "INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
             {"65", "INSTRUÇÕES INCOMPATÍVEIS"},
             {"66", "DATA DE MORA INVÁLIDA"},
             {"67", "QUANTIDADE DE DIAS PARA PROTESTO EXCEDE O MÁXIMO"},
             {"68", "CEDENTE NÃO CADASTRADO"},
             {"70", "CEDENTE BLOQUEADO"},
             {"71", "SACADO BLOQUEADO"},
             {"73", "TÍTULO RECUSADO NA ANÁLISE DE CRÉDITO"},
             {"74", "LIMITE DE CRÉDITO EXCEDIDO"},
             {"75", "CONCENTRAÇÃO DO SACADO EXCEDIDA"},
             {"76", "PRAZO DO TÍTULO EXCEDE O PERMITIDO PARA A OPERAÇÃO"},
             {"77", "TÍTULO VENCIDO"},
             {"81", "LOGRADOURO DO SACADO INCOMPLETO"},
             {"82", "NÚMERO DO ENDEREÇO DO SACADO NÃO INFORMADO"},
             {"83", "E-MAIL DO SACADO INVÁLIDO"},
             {"84", "DADOS DO SACADOR/AVALISTA INCOMPLETOS"},
             {"85", "CHAVE DA NOTA FISCAL INVÁLIDA"},
             {"86", "NOTA FISCAL NÃO INFORMADA"},
             {"87", "EXCEDE PRAZO MÁXIMO ENTRE EMISSÃO E VENCIMENTO"},
         }},
        {15, so(baixaRejeitadaMaiusculas(), {"01", "04", "05", "06", "07", "08"})},
        {16, instrucaoRejeitadaMaiusculas()},
        {17, so(alteracaoRejeitadaMaiusculas(), {"02", "04", "05", "06", "08", "09", "11", "13", "16", "21", "53",
                                                  "54", "55", "56", "57", "60", "61", "66", "81"})},
    }};
    return t;
}

// MotivosFibraV3 keeps mixed-case texts for entries and instructions, but takes its write-off
// section from the shared upper-case one, reduced to 05, 06 and 08.
const TabelaMotivos& MotivosFibraV3() {
    // Unlike MotivosFibra, this table has no section 17, so any occurrence-17 code resolves to an
    // empty string.
    static const TabelaMotivos t{{
        {3,
         {
             {"03", "CEP inválido – Não temos cobrador – Cobrador não Localizado"},
             {"04", "Sigla do Estado inválida"},
             {"05", "Data de Vencimento inválida ou fora do prazo mínimo"},
             {"06", "Código do Banco inválido"},
             {"08", "Nome do sacado não informado"},
             {"10", "Logradouro não informado"},
             {"14", "Registro em duplicidade"},
             {"19", "Data de desconto inválida ou maior que a data de vencimento"},
             {"20", "Valor de IOF não numérico"},
             {"21", "Movimento para título não cadastrado no sistema"},
             {"22", "Valor de desconto + abatimento maior que o valor do título"},
             {"25", "CNPJ ou CPF do sacado inválido (aceito com restrições)"},
             {"26", "Espécie de documento inválida"},
             {"27", "Data de emissão do título inválida"},
             {"28", "Seu número não informado"},
             {"29", "CEP é igual a espaço ou zeros; ou não numérico"},
             {"30", "Valor do título não numérico ou inválido"},
             {"36", "Valor de permanência não numérico"},
             {"37", "Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
             {"38", "Valor de desconto/dia não numérico"},
             {"39", "Valor de desconto/dia será maior que o valor do título"},
             {"42", "Título já existente em nossos registros. Nosso número não aceito "},
             {"43", "Título enviado em duplicidade nesse movimento"},
             {"44", "Título zerado ou em branco; ou não numérico na remessa"},
             {"46", "Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
             {"51", "Tipo/Número de Inscrição Sacador/Avalista Inválido"},
             {"52", "Sacador/Avalista não informado"},
             {"53", "Prazo de vencimento do título excede ao da contratação"},
             {"54", "Banco informado não é nosso correspondente 140-142"},
             {"55", "Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
             {"56", "Nosso número no correspondente não foi informado"},
             {"57", "Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo "
                    "para protesto inválido"},
             {"58", "Entradas Rejeitadas – Reprovado no Represamento para Análise"},
             {"60", "CNPJ/CPF do sacado inválido – título recusado"},
             {"87", "Excede Prazo máximo entre emissão e vencimento"},
             {"AA", "Serviço de cobrança inválido"},
             {"AB", "Serviço de 0 ou 5 e banco cobrador diferente de zeros"},
             {"AE", "Título não possui abatimento"},
             {"AI", "Nossa carteira inválida"},
             {"AJ", "Modalidade com bancos correspondentes inválida"},
             {"AL", "Sacado impedido de entrar nesta cobrança"},
             {"AU", "Data da ocorrência inválida"},
             {"AV", "Valor da tarifa de cobrança inválida"},
             {"AX", "Título em pagamento parcial"},
             {"BC", "Análise gerencial-sacado inválido p/operação crédito"},
             {"BD", "Análise gerencial-sacado inadimplente"},
             {"BE", "Análise gerencial-sacado difere do exigido"},
             {"BF", "Análise gerencial-vencto excede vencto da operação de crédito"},
             {"BG", "Análise gerencial-sacado com baixa liquidez"},
             {"BH", "Análise gerencial-sacado excede concentração"},
             {"CC", "Valor de iof incompatível com a espécie documento"},
             {"CD", "Efetivação de protesto sem agenda válida"},
             {"CE", "Título não aceito - pessoa física"},
             {"CF", "Excede prazo máximo da entrada ao vencimento"},
             {"CG", "Título não aceito – por análise gerencial"},
             {"CH", "Título em espera – em análise pelo banco"},
             {"CJ", "Análise gerencial-vencto do titulo abaixo przcurto"},
             {"CK", "Análise gerencial-vencto do titulo abaixo przlongo"},
             {"CS", "Título rejeitado pela checagem de duplicatas"},
             {"DA", "Análise gerencial – Entrada de Título Descontado com limite cancelado"},
             {"DB", "Análise gerencial – Entrada de Título Descontado com limite vencido"},
             {"DC", "Análise gerencial - cedente com limite cancelado"},
             {"DD", "Análise gerencial – cedente é sacado e teve seu limite cancelado"},
             {"DE", "Análise gerencial - apontamento no Serasa"},
             {"DG", "Endereço sacador/avalista não informado"},
             {"DH", "Cep do sacador/avalista não informado"},
             {"DI", "Cidade do sacador/avalista não informado"},
             {"DJ", "Estado do sacador/avalista inválido ou n informado"},
             {"DM", "Cliente sem Código de Flash cadastrado no cobrador"},
             {"DN", "Título Descontado com Prazo ZERO – Recusado"},
             {"DP", "Data de Referência menor que a Data de Emissão do Título"},
             {"DT", "Nosso Número do Correspondente não deve ser informado"},
             {"EB", "HSBC não aceita endereço de sacado com mais de 38 caracteres"},
             {"G1", "Endereço do sacador incompleto (lei 12.039) "},
             {"G2", "Sacador impedido de movimentar "},
             {"G3", "Concentração de cep não permitida "},
             {"G4", "Valor do título não permitido "},
         }},
        {15, so(baixaRejeitadaMaiusculas(), {"05", "06", "08"})},
        {16,
         {
             {"04", "Data de vencimento não numérica ou inválida "},
             {"05", "Data de Vencimento inválida ou fora do prazo mínimo "},
             {"14", "Registro em duplicidade"},
             {"19", "Data de desconto inválida ou maior que a data de vencimento"},
             {"20", "Campo livre não informado"},
             {"21", "Título não registrado no sistema"},
             {"22", "Título baixado ou liquidado"},
             {"26", "Espécie de documento inválida"},
             {"27", "Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
             {"28", "Título tem instrução de cartório ativa"},
             {"29", "Título não tem instrução de carteira ativa"},
             {"30", "Existe instrução de não protestar, ativa para o título"},
             {"36", "Valor de permanência (mora) não numérico"},
             {"37", "Título Descontado – Instrução não permitida para a carteira"},
             {"38", "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
             {"39", "Título em cartório"},
             {"40", "Instrução recusada – Reprovado no Represamento para Análise"},
             {"41", "Título vencido - instrução não permitida "},
             {"51", "Tipo/Número de Inscrição Sacador/Avalista Inválido"},
             {"53", "Prazo de vencimento do título excede ao da contratação"},
             {"57", "Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo "
                    "para protesto inválido"},
             {"AA", "Serviço de cobrança inválido"},
             {"AE", "Título não possui abatimento"},
             {"AG", "Movto não permitido para título À Vista/De Apresentação"},
             {"AH", "Cancelamento de Valores Inválidos"},
             {"AI", "Nossa carteira inválida"},
             {"AK", "Título pertence a outro cliente"},
             {"AU", "Data da ocorrência inválida"},
             {"AY", "Título deve estar em aberto e vencido para acatar protesto"},
             {"CB", "Título possui protesto efetivado/a efetivar hoje"},
             {"CT", "Título já baixado por decurso de prazo "},
             {"CW", "Título já transferido"},
             {"DO", "Título em Prejuízo"},
             {"99", "Ocorrência desconhecida na remessa"},
         }},
    }};
    // Returned by const reference, so callers share this single instance.
    return t;
}

// MotivosIndusval files its codes only under kQualquerOcorrencia, so a code gives the same text
// whatever occurrence the return reports.
const TabelaMotivos& MotivosIndusval() {
    // Codes run from 51 to 83 without gaps. For example, the field "5262" passed to JuntaMotivos
    // with width 2 gives the texts of 52 and 62.
    static const TabelaMotivos t{{{kQualquerOcorrencia,
                                   {
                                       {"51", "Ocorrencia Aceita"},
                                       {"52", "Especie de Titulo Invalido"},
                                       {"53", "Nome do Sacado Invalido"},
                                       {"54", "Endereco do Sacado Invalido"},
                                       {"55", "CEP Irregular"},
                                       {"56", "CGC/CPF Sacado Invalido"},
                                       {"57", "Sacador/Avalista Invalido"},
                                       {"58", "Codigo de Ocorrencia Invalido"},
                                       {"59", "Nosso Numero Invalido"},
                                       {"60", "Carteira Invalida"},
                                       {"61", "Data de Vencimento Invalida"},
                                       {"62", "Valor do Titulo Invalido"},
                                       {"63", "Data de Emiss?o Invalida"},
                                       {"64", "Prazo Protesto Invalido"},
                                       {"65", "Entrada de Titulo ja Cadastrado"},
                                       {"66", "Movimento de Titulo n?o Cadastrado"},
                                       {"67", "Valor Abatimento Invalido"},
                                       {"68", "Codigo de Banco Invalido"},
                                       {"69", "Aceite Invalido"},
                                       {"70", "CPF/CGC Sacado = Cedente"},
                                       {"71", "Instruc?o Invalida"},
                                       {"72", "Identificac?o do Titulo Invalida"},
                                       {"73", "Data de Abatimento Invalida"},
                                       {"74", "Banco Destinac?o Automatica Invalida"},
                                       {"75", "Sacado Bloqueado"},
                                       {"76", "Cedente Invalido"},
                                       {"77", "Valor Juros de Mora Invalido"},
                                       {"78", "Codigo de Instruc?o Invalido"},
                                       {"79", "Liquidac?o Invalida"},
                                       {"80", "Titulo Protestado"},
                                       {"81", "Movimentac?o para Titulo Baixado"},
                                       {"82", "Estorno para Titulo Aberto"},
                                       {"83", "Cep sem local cobrador"},
                                   }}}};
    return t;
}

// MotivosCitibank is keyed by occurrence: sections 6, 10, 15 and 17. Sections 6 and 17 share codes
// 01 to 04 with identical texts. Section 17 also carries its longer list of rejection codes.
const TabelaMotivos& MotivosCitibank() {
    // A code's meaning depends on its section. Code 09 reads "Comandada pelo Banco" under 10 and
    // "Nosso Número duplicado" under 17. Under 6 it finds nothing, because texto never looks into
    // another numbered section.
    static const TabelaMotivos t{{
        {6,
         {
             {"01", "Por saldo"},
             {"02", "Por conta"},
             {"03", "No próprio Banco"},
             {"04", "Compensação Eletrônica (CEL)"},
             {"05", "Compensação Convencional"},
             {"07", "Após feriado local"},
         }},
        {10,
         {
             {"09", "Comandada pelo Banco"},
             {"10", "Comandada Cliente/CNAB"},
             {"11", "Comandada Cliente On-line"},
             {"12", "Decurso de Prazo Cliente"},
             {"13", "Decurso de Prazo Banco"},
             {"14", "Protestado"},
         }},
        {15, {{"08", "Em cartório"}}},
        {17,
         {
             {"01", "Por saldo"},
             {"02", "Por conta"},
             {"03", "No próprio Banco"},
             {"04", "Compensação Eletrônica (CEL)"},
             {"09", "Nosso Número duplicado"},
             {"11", "Forma de cadastro do título inválida"},
             {"15", "Caracter stica da cobrança incompleta"},
             {"16", "Id. registro de dados diferente de 1 (pos.1)"},
             {"18", "Vencimento fora do prazo de operação"},
             {"19", "Rejeitado por processo de crédito"},
             {"22", "Número bancário inválido (pos.63)"},
             {"23", "Nosso Número já validado anteriormente"},
             {"24", "Código de carteira inválido (pos. 108)"},
             {"25", "Id. Ocorrência inválido (pos.109)"},
             {"26", "Seu número inválido (pos. 111)"},
             {"27", "Data de vencimento inválida (pos. 121)"},
             {"28", "Valor do t tulo inválido (pos.127)"},
             {"29", "Banco cobrador inválido (pos.140)"},
             {"30", "Desconto a conceder não confere"},
             {"31", "Tipo de emissão inválida (pos.148)"},
             {"32", "Código de aceite diferente de N (pos. 150)"},
             {"33", "Data de emissão inválida (pos.151)"},
             {"34", "Cod. Instrução inválido (pos.157)"},
             {"38", "Prazo para protesto inválido (t tulo à vencer)"},
             {"39", "Pedido de protesto não permitido para o t tulo"},
             {"41", "Tipo ou n.º inscrição sacado inválida (pos.219)"},
             {"43", "Falta nome do sacado (pos.235)"},
             {"44", "Falta endereço do sacado (pos.275)"},
             {"46", "Cep inválido ou praça não coberta (pos.330)"},
             {"47", "Falta Cidade do sacado (pos.335)"},
             {"48", "Falta Sigla da UF do sacado ( os.350)"},
             {"49", "Sigla UF incompatível com o CEP"},
             {"50", "Número de seq. de dados inválida (pos.395)"},
             {"52", "Id.de trailler diferente de 9"},
         }},
    }};
    // Shared by reference like every other table here.
    return t;
}

// MotivosUnibanco files its codes only under kQualquerOcorrencia, so any occurrence, whole or
// fractional, reads these texts.
const TabelaMotivos& MotivosUnibanco() {
    // Code 99 is an ordinary entry and not a default. An unlisted code such as 01 still yields an
    // empty string, because this section holds no kQualquerCodigo entry.
    static const TabelaMotivos t{{{kQualquerOcorrencia,
                                   {
                                       {"05", "Tipo de transação / código do movimento inválido"},
                                       {"07", "Agência / conta e dígito inválido"},
                                       {"08", "Nosso número inválido"},
                                       {"09", "Nosso número duplicado"},
                                       {"10", "Carteira inválida"},
                                       {"11", "Forma de cadastramento do título inválida (Cliente não é troca de "
                                              "fitas)"},
                                       {"12", "Tipo de documento inválido"},
                                       {"13", "Identificação de emissão de bloqueto inválido"},
                                       {"15", "Características cobrança incompatível"},
                                       {"16", "Data de vencimento inválida"},
                                       {"18", "Vencimento fora do prazo de operação"},
                                       {"20", "Valor do título inválido"},
                                       {"21", "Espécie do título inválida"},
                                       {"23", "Aceite Inválido"},
                                       {"24", "Data da emissão inválida"},
                                       {"26", "Código de juros de mora inválido"},
                                       {"27", "Valor/taxa juros de mora inválido"},
                                       {"30", "Desconto a conceder não confere"},
                                       {"32", "Valor do IOF inválido"},
                                       {"33", "Valor do abatimento inválido"},
                                       {"34", "Valor do abatimento maior ou igual ao valor do título"},
                                       {"35", "Abatimento a conceder não confere"},
                                       {"36", "Abatimento já concedido"},
                                       {"37", "Código para protesto inválido"},
                                       {"38", "Prazo para protesto inválido"},
                                       {"39", "Pedido de protesto não permitido para o título"},
                                       {"41", "Pedido de cancelamento/sustação de protesto para títulos sem "
                                              "instrução de protesto"},
                                       {"42", "Código para baixa/devolução inválida"},
                                       {"43", "Prazo para baixa/devolução inválida"},
                                       {"44", "Código da moeda inválida"},
                                       {"46", "Tipo/Número de inscrição inválido"},
                                       {"48", "CEP inválido"},
                                       {"53", "Tipo/Número de inscrição do sacador/avalista inválidos"},
                                       {"57", "Código da Multa inválido"},
                                       {"58", "Data da multa inválida"},
                                       {"60", "Movimento pata título não cadastrado"},
                                       {"61", "Agência encarregada da cobrança inválida / Banco depositário é banco "
                                              "correspondente"},
                                       {"99", "Outros Motivos"},
                                   }}}};
    return t;
}

// MotivosPine files its codes in a single any-occurrence section. Codes 01, 32, 35 to 48, 53 to 85
// and 89 to 97 are absent and resolve to an empty string.
const TabelaMotivos& MotivosPine() {
    static const TabelaMotivos t{{{kQualquerOcorrencia,
                                   {
                                       {"02", "ENTRADA CONFIRMADA"},
                                       {"03", "TRANSAÇÃO REJEITADA"},
                                       {"04", "TRANSF. DE CARTEIRA (ENTRADA)"},
                                       {"05", "TRANSF. DE CARTEIRA (BAIXA)"},
                                       {"06", "LIQUIDAÇÃO NORMAL"},
                                       {"07", "LIQUIDAÇÃO POR CONTA"},
                                       {"08", "LIQUIDAÇÃO POR SALDO"},
                                       {"09", "BAIXA AUTOMÁTICA"},
                                       {"10", "BAIXA POR INSTRUÇÃO"},
                                       {"11", "EM SER"},
                                       {"12", "ABATIMENTO CONCEDIDO"},
                                       {"13", "ABATIMENTO CANCELADO"},
                                       {"14", "VENCIMENTO ALTERADO"},
                                       {"15", "LIQUIDAÇÃO EM CARTÓRIO"},
                                       {"16", "LIQUIDAÇÃO POR COMPENSAÇÃO"},
                                       {"17", "OUTRAS LIQUIDAÇÕES"},
                                       {"18", "JUROS DISPENSADOS"},
                                       {"19", "TARIFAS BANCÁRIAS"},
                                       {"20", "OUTRAS BAIXAS"},
                                       {"21", "BAIXA POR PROTESTO"},
                                       {"22", "ENTRADA POR TRANSFERÊNCIA"},
                                       {"23", "CAMPO ESPECIAL ALTERADO"},
                                       {"24", "CONFIRM. RECEBE INSTR NÃO PROTESTAR"},
                                       {"25", "ENVIADO PARA CARTÓRIO"},
                                       {"26", "PROTESTO SUSTADO"},
                                       {"27", "PROTESTO NÃO SUSTADO"},
                                       {"28", "PROTESTO DEVOLVIDO PARA CARTÓRIO"},
                                       {"29", "DÉBITO DE CUSTOS CARTORIAIS"},
                                       {"30", "BAIXA POR TRANSFERÊNCIA"},
                                       {"31", "ENTRADA DE SUSTAÇÃO DE PROTESTO"},
                                       {"33", "ENTRADA DE PEDIDO DE PROTESTO"},
                                       {"34", "EMISSÃO DE CARTA DE PROTESTO"},
                                       {"49", "PEDIDO DE BAIXA ACEITADO"},
                                       {"50", "PEDIDO DE BAIXA REJEITADO"},
                                       {"51", "PEDIDO DE ALTERAÇÃO REJEITADO"},
                                       {"52", "PEDIDO DE ALTERAÇÃO ACATADO"},
                                       {"86", "PAGAMENTO"},
                                       {"87", "COBRANÇA PARCIAL"},
                                       {"88", "PAGAMENTO APÓS A BAIXA"},
                                       {"98", "AMORTIZAÇÕES"},
                                       {"99", "OUTROS"},
                                   }}}};
    return t;
}

// MotivosBic has ten codes under kQualquerOcorrencia. Codes 01 to 07, among others, are absent and
// yield an empty string.
const TabelaMotivos& MotivosBic() {
    static const TabelaMotivos t{{{kQualquerOcorrencia,
                                   {
                                       {"08", "Vencimento não validado"},
                                       {"12", "Ocorrência não cadastrada"},
                                       {"13", "CEP, Endereço ou praça inválido ou não atendido"},
                                       {"14", "Agência cobradora não permitida"},
                                       {"15", "Título duplicado"},
                                       {"16", "Sacado com nome, CNPJ/CPF inválidos"},
                                       {"17", "Erro dígito nosso número"},
                                       {"18", "Título vencido"},
                                       {"19", "CEP não cobrado Banco Correspondente"},
                                       {"99", "Título rejeitado pelo banco"},
                                   }}}};
    return t;
}

// Banco Paulista gives its rejection as the occurrence itself: each text
// answers to a code below 50 and to the same code plus 50.
const TabelaMotivos& MotivosPaulista() {
    // An immediately invoked lambda builds the table, so the doubled keys can be generated in a
    // loop while the result still initialises a const static exactly once.
    static const TabelaMotivos t = [] {
        // The codes are whole numbers from 3 to 40, with gaps. Keeping them as ints lets the loop
        // add 50 arithmetically before formatting them as keys.
        const std::pair<int, const char*> textos[] = {
            {3, "CEP inválido - Não temos cobrador - Cobrador não Localizado"},
            {4, "Sigla do Estado inválida"},
            {5, "Moeda não Cadastrada"},
            {6, "Espécie de Documento Inválida"},
            {7, "Data Emissão Posterior a Data de Entrada"},
            {8, "Código da Carteira Inválida"},
            {9, "Moeda invalida para esta Carteira"},
            {10, "Contrato Proibido para esta Carteira"},
            {11, "Falta Número do Contrato"},
            {12, "Tipo de Conta Contrato Proibido"},
            {13, "Falta Tipo de Conta do Contrato"},
            {14, "Dígito Contrato Não Confere"},
            {15, "Contrato Inexistente"},
            {16, "Data Emissão Inválida"},
            {17, "Falta Valor do Título"},
            {18, "Data Vencimento Inválida ou Prazo Curto"},
            {19, "Data Vencimento Anterior a Emissão"},
            {20, "Falta Vencimento Desconto"},
            {21, "Vencimento Desconto Inválido"},
            {22, "Vencimento Desconto Posterior Vencimento do Título"},
            {23, "Falta valor Desconto"},
            {24, "Valor Desconto Maior que Valor do Título"},
            {25, "Falta Agência Cobradora"},
            {26, "Agencia Cobradora não Cadastrada"},
            {27, "Cobradora Inexistente"},
            {28, "Falta CEP e Cobradora"},
            {29, "Falta Nome do Sacado"},
            {30, "Falta Endereço Sacado"},
            {33, "Unidade da Federação Inválida"},
            {40, "Abatimento Maior que Valor do Título"},
        };
        // Collects the generated entries before they are placed in the table.
        Secao s;
        // Formats 0 to 99 as two digits: 3 gives "03" and 53 gives "53". At 100 or more, n / 10
        // exceeds 9 and the first character is no longer a digit, so every base code plus 50 must
        // stay below 100. The largest base code, 40, gives 90.
        auto dois = [](int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); };
        // Each text is stored twice, once under its own code and once under that code plus 50.
        for (const auto& [codigo, texto] : textos) {
            s[dois(codigo)] = texto;
            // The base codes lie between 3 and 40, so the shifted keys lie between 53 and 90 and
            // never overwrite a base key. For example, 33 is stored under both "33" and "83".
            s[dois(codigo + 50)] = texto;
        }
        // Only an any-occurrence section, so the occurrence number never narrows the lookup.
        return TabelaMotivos{{{kQualquerOcorrencia, s}}};
    }();
    // The lambda ran once, and every later call just returns the built table.
    return t;
}

// Prosper names no motive: a rejected entry shows a dash for each code.
const TabelaMotivos& MotivosProsper() {
    // kQualquerCodigo inside section 3 makes every non-blank code of occurrence 3 resolve to "-".
    // In the comma-joining mode of JuntaMotivos, with an empty texto, the field "0304" gives "-,
    // -". Other occurrences have no section and no fallback, so they yield an empty string.
    static const TabelaMotivos t{{{3, {{kQualquerCodigo, "-"}}}}};
    return t;
}

// MotivosHsbc keeps codes 01 to 99 in section 6 only. The same code under any other occurrence
// yields an empty string, because the table has no any-occurrence section.
const TabelaMotivos& MotivosHsbc() {
    static const TabelaMotivos t{{{6,
                                   {
                                       {"01", "Valor do desconto não informado/inválido"},
                                       {"02", "Data de vencimento não informada/inválida"},
                                       {"03", "CEP do sacado incorreto ou inválido"},
                                       {"04", "Sigla do estado inválida"},
                                       {"05", "Nome do sacado não informado"},
                                       {"06", "Endereço do sacado não informado"},
                                       {"07", "Cidade do sacado não informada"},
                                       {"08", "Tipo de inscrição do sacado inválido"},
                                       {"09", "Número de inscrição do sacado inválido"},
                                       {"10", "Valor do título não informado/inválido"},
                                       {"11", "Espécie do documento inválida"},
                                       {"12", "Data de emissão não informada/inválida"},
                                       {"13", "Código de aceite inválido"},
                                       {"14", "Nosso número não informado/inválido"},
                                       {"15", "Nosso número duplicado"},
                                       {"16", "Outras irregularidades."},
                                       {"17", "Seu número não informado"},
                                       {"18", "Código de ocorrência inválido"},
                                       {"19", "Código da carteira inválido"},
                                       {"20", "Agência/conta do cedente inválida"},
                                       {"21", "Cedente não cadastrado"},
                                       {"22", "Cedente bloqueado"},
                                       {"23", "Valor dos juros de mora inválido"},
                                       {"24", "Data dos juros de mora inválida"},
                                       {"25", "Valor do abatimento inválido"},
                                       {"26", "Abatimento maior ou igual ao valor do título"},
                                       {"27", "Valor do IOF inválido"},
                                       {"28", "Data limite para desconto inválida"},
                                       {"29", "Desconto maior ou igual ao valor do título"},
                                       {"30", "Instrução de protesto inválida"},
                                       {"31", "Prazo para protesto inválido"},
                                       {"32", "Protesto não permitido para a espécie do título"},
                                       {"33", "Título já protestado"},
                                       {"34", "Título em cartório"},
                                       {"35", "Pedido de sustação de protesto para título sem instrução de protesto"},
                                       {"36", "Título não registrado"},
                                       {"37", "Título já baixado"},
                                       {"38", "Título já liquidado"},
                                       {"39", "Alteração de vencimento inválida"},
                                       {"40", "Novo vencimento anterior à data atual"},
                                       {"41", "Código da moeda inválido"},
                                       {"42", "Quantidade de moeda inválida"},
                                       {"43", "Nome do sacador/avalista não informado"},
                                       {"44", "Inscrição do sacador/avalista inválida"},
                                       {"45", "Endereço do sacador/avalista não informado"},
                                       {"46", "Multa não informada/inválida"},
                                       {"47", "Data da multa inválida"},
                                       {"48", "Percentual da multa inválido"},
                                       {"49", "Instrução de cobrança inválida"},
                                       {"50", "Instruções incompatíveis"},
                                       {"51", "Registro em duplicidade"},
                                       {"52", "Título enviado fora da faixa de nosso número"},
                                       {"53", "Banco correspondente não cadastrado"},
                                       {"54", "Banco correspondente não cobra este CEP"},
                                       {"55", "Prazo de vencimento inferior ao aceito pelo correspondente"},
                                       {"56", "Agência cobradora inválida"},
                                       {"57", "Praça de cobrança não atendida"},
                                       {"58", "Título vencido"},
                                       {"59", "Vencimento fora do prazo de operação"},
                                       {"60", "Movimento para título não cadastrado"},
                                       {"61", "Alteração de dados não permitida"},
                                       {"62", "Instrução não permitida para a carteira"},
                                       {"63", "Instrução não permitida para título vencido"},
                                       {"64", "Instrução já cadastrada anteriormente"},
                                       {"65", "Solicitação de cancelamento de instrução inexistente"},
                                       {"66", "Título com pagamento parcial"},
                                       {"67", "Pagamento com cheque sem fundos"},
                                       {"68", "Pagamento com cheque devolvido"},
                                       {"69", "Cheque do pagamento sustado"},
                                       {"70", "Pagamento efetuado em cheque de outra praça"},
                                       {"71", "Valor pago menor que o valor do título"},
                                       {"72", "Valor pago maior que o valor do título"},
                                       {"73", "Pagamento após a data limite"},
                                       {"74", "Pagamento em duplicidade"},
                                       {"75", "Débito em conta não efetuado"},
                                       {"76", "Conta de débito inválida"},
                                       {"77", "Sacado sem autorização para débito em conta"},
                                       {"78", "Código de barras inválido"},
                                       {"79", "Linha digitável inválida"},
                                       {"80", "Boleto não entregue - endereço insuficiente"},
                                       {"81", "Boleto não entregue - sacado mudou-se"},
                                       {"82", "Boleto não entregue - sacado desconhecido"},
                                       {"83", "Boleto não entregue - recusado pelo sacado"},
                                       {"84", "Boleto devolvido pelos Correios"},
                                       {"85", "Sacado alega não ter recebido a mercadoria"},
                                       {"86", "Sacado alega divergência no valor"},
                                       {"87", "Sacado alega que o título já foi pago"},
                                       {"88", "Sacado solicita prorrogação do vencimento"},
                                       {"89", "Sacado em concordata"},
                                       {"90", "Sacado em falência"},
                                       {"91", "Título rejeitado pela análise de crédito"},
                                       {"92", "Limite de crédito do cedente excedido"},
                                       {"93", "Concentração do sacado excedida"},
                                       {"94", "Título não aceito para desconto"},
                                       {"95", "Operação de crédito não liberada"},
                                       {"96", "Transferência de carteira não permitida"},
                                       {"97", "Instrução recebida fora do horário"},
                                       {"98", "Outras Instruções Manuais"},
                                       {"99", "Bancos Correspondentes"},
                                   }}}};
    // Returned by const reference to the static built on first use.
    return t;
}

// Banco do Nordeste's error codes. The bank's list gives the state two texts
// one after the other; the first is the missing state (32), the second the
// invalid one (33), as the neighbouring codes of the address run.
const TabelaMotivos& MotivosNordeste() {
    // Codes 01 to 77 are filed under kQualquerOcorrencia, so the text found does not vary with the
    // occurrence.
    static const TabelaMotivos t{{{kQualquerOcorrencia,
                                   {
                                       {"01", "Falta valor do IOC"},
                                       {"02", "Não permite desconto / abatimento"},
                                       {"03", "Código do serviço inválido"},
                                       {"04", "Novo vencimento igual ou menor que o da entrada"},
                                       {"05", "Novo vencimento igual ao do título"},
                                       {"06", "Espécie do documento inválida"},
                                       {"07", "Espécie do documento não permite protesto"},
                                       {"08", "Falta nosso número"},
                                       {"09", "Nosso número inválido"},
                                       {"10", "Nosso número duplicado"},
                                       {"11", "Falta número do título (seu número)"},
                                       {"12", "Falta valor do título"},
                                       {"13", "Valor do título inválido"},
                                       {"14", "Falta data de vencimento"},
                                       {"15", "Data de vencimento inválida"},
                                       {"16", "Vencimento anterior à data de emissão"},
                                       {"17", "Falta data de emissão"},
                                       {"18", "Data de emissão inválida"},
                                       {"19", "Código de aceite inválido"},
                                       {"20", "Falta código da carteira"},
                                       {"21", "Carteira inválida"},
                                       {"22", "Prazo de protesto inválido"},
                                       {"23", "Falta prazo de protesto"},
                                       {"24", "Valor do abatimento maior ou igual ao do título"},
                                       {"25", "Valor do desconto maior ou igual ao do título"},
                                       {"26", "Data limite de desconto inválida"},
                                       {"27", "Valor dos juros de mora inválido"},
                                       {"28", "Falta nome do sacado"},
                                       {"29", "Falta tipo de inscrição do sacado"},
                                       {"30", "Falta endereço"},
                                       {"31", "Falta cidade"},
                                       {"32", "Falta estado"},
                                       {"33", "Estado inválido"},
                                       {"34", "Falta CPF/CGC do sacado"},
                                       {"35", "CPF/CGC do sacado inválido"},
                                       {"36", "Falta CEP do sacado"},
                                       {"37", "CEP do sacado inválido"},
                                       {"38", "CEP incompatível com o estado"},
                                       {"39", "Praça não atendida"},
                                       {"40", "Falta agência cobradora"},
                                       {"41", "Agência cobradora inválida"},
                                       {"42", "Falta nome do sacador/avalista"},
                                       {"43", "CPF/CGC do sacador/avalista inválido"},
                                       {"44", "Cliente não cadastrado"},
                                       {"45", "Conta do cliente inválida"},
                                       {"46", "Conta do cliente encerrada"},
                                       {"47", "Cliente bloqueado"},
                                       {"48", "Título não cadastrado"},
                                       {"49", "Título já cadastrado"},
                                       {"50", "Título já liquidado"},
                                       {"51", "Título já baixado"},
                                       {"52", "Título em cartório"},
                                       {"53", "Título protestado"},
                                       {"54", "Instrução inválida"},
                                       {"55", "Instrução não permitida para a carteira"},
                                       {"56", "Instrução já efetuada"},
                                       {"57", "Pedido de baixa para título inexistente"},
                                       {"58", "Pedido de sustação para título sem instrução de protesto"},
                                       {"59", "Alteração de vencimento não permitida"},
                                       {"60", "Abatimento não permitido"},
                                       {"61", "Cancelamento de abatimento não permitido"},
                                       {"62", "Desconto não permitido"},
                                       {"63", "Código da moeda inválido"},
                                       {"64", "Quantidade de moeda inválida"},
                                       {"65", "Valor do IOC inválido"},
                                       {"66", "Falta valor da multa"},
                                       {"67", "Data da multa inválida"},
                                       {"68", "Percentual da multa inválido"},
                                       {"69", "Registro em duplicidade"},
                                       {"70", "Seqüência de registro inválida"},
                                       {"71", "Tipo de registro inválido"},
                                       {"72", "Código do banco inválido"},
                                       {"73", "Falta código de ocorrência"},
                                       {"74", "Código de ocorrência inválido"},
                                       {"75", "Dias para devolução inválido"},
                                       {"76", "Prazo de devolução inferior ao mínimo"},
                                       {"77", "Dias vencidos superior ao prazo de devolução"},
                                   }}}};
    // Shared instance; callers must not expect a fresh copy per call.
    return t;
}

// MotivosKobold uses four-character codes, so JuntaMotivos needs tamanhoCodigo set to 4. With the
// default of two, "0101" would be cut into "01" and "01", and neither is a key here. Most texts
// begin with a tab, which texto returns exactly as stored.
const TabelaMotivos& MotivosKobold() {
    // Codes form three ranges: 0002 to 0060, 0101 to 0150, and 9001 to 9015. In single-code mode,
    // a trimmed field such as "0101" matches directly.
    static const TabelaMotivos t{{{kQualquerOcorrencia,
                                   {
                                       {"0002", "Código do registro de detalhe inválido"},
                                       {"0003", "\tCódigo de ocorrência inválido"},
                                       {"0004", "\tCódigo de ocorrência não permitida para a carteira"},
                                       {"0005", "\tCódigo de ocorrência não numérico"},
                                       {"0007", "\tAgência/conta/dígito inválido"},
                                       {"0008", "\tNosso número inválido"},
                                       {"0009", "\tNosso número duplicado"},
                                       {"0010", "\tCarteira inválida"},
                                       {"0016", "\tData de vencimento inválida"},
                                       {"0021", "\tEspécie do título inválida"},
                                       {"0022", "\tEspécie não permitida para a carteira"},
                                       {"0024", "\tData de emissão inválida"},
                                       {"0029", "\tValor do desconto maior ou igual ao valor do título"},
                                       {"0031", "\tConcessão de desconto - já existe desconto anterior"},
                                       {"0033", "\tValor do abatimento inválido"},
                                       {"0034", "\tValor do abatimento maior ou igual ao valor do título"},
                                       {"0038", "\tPrazo para protesto inválido"},
                                       {"0039", " \tPedido de protesto não permitido para o título"},
                                       {"0040", "\tTítulo com ordem de protesto emitida"},
                                       {"0041", "\tPedido de cancelamento/sustação para título sem instrução de "
                                                "protesto"},
                                       {"0060", "\tMovimento para título não cadastrado"},
                                       {"0101", "\tCGC ou CPF inválido *"},
                                       {"0102", "\tNome do sacado não informado *"},
                                       {"0103", "\tEndereço do sacado não informado *"},
                                       {"0104", "\tCEP do sacado inválido *"},
                                       {"0105", "\tCidade do sacado não informada *"},
                                       {"0106", "\tUF do sacado inválida *"},
                                       {"0107", "\tValor do título inválido *"},
                                       {"0108", "\tData de vencimento anterior à data de emissão *"},
                                       {"0109", "\tSeu número não informado *"},
                                       {"0110", "\tNúmero da nota fiscal não informado *"},
                                       {"0111", "\tChave da nota fiscal inválida *"},
                                       {"0112", "\tSacador/avalista inválido *"},
                                       {"0113", "\tValor dos juros de mora inválido *"},
                                       {"0114", "\tValor da multa inválido *"},
                                       {"0115", "\tData da multa inválida *"},
                                       {"0116", "\tTipo de inscrição do sacado inválido *"},
                                       {"0150", "\tCedente não cadastrado *"},
                                       {"9001", "\tSacado bloqueado *"},
                                       {"9002", "\tCedente bloqueado *"},
                                       {"9003", "\tLimite de crédito do cedente excedido *"},
                                       {"9004", "\tLimite de crédito do sacado excedido *"},
                                       {"9005", "\tConcentração do sacado excedida *"},
                                       {"9006", "\tPrazo do título superior ao permitido *"},
                                       {"9007", "\tPrazo do título inferior ao permitido *"},
                                       {"9008", "\tTítulo recusado na análise de crédito *"},
                                       {"9009", "\tSacado com restrição cadastral *"},
                                       {"9010", "\tCedente com restrição cadastral *"},
                                       {"9011", "\tTítulo sem lastro comprovado * "},
                                       {"9012", "\tDuplicata já negociada com outra empresa *"},
                                       {"9013", "\tTítulo já existente com o código informado *"},
                                       {"9014", "\tValor do título inferior ao mínimo *"},
                                       {"9015", "\tOperação não autorizada pelo gerente *"},
                                   }}}};
    return t;
}

// MotivosTrendBank uses the same four-character numbering as MotivosKobold, without the leading
// tabs or asterisks. It adds 0000 and stops at 9013, so 9014 and 9015 resolve to an empty string
// here.
const TabelaMotivos& MotivosTrendBank() {
    // Under kQualquerOcorrencia, so JuntaMotivos with width 4 and the field "00020003" gives the
    // texts of 0002 and 0003 for any occurrence.
    static const TabelaMotivos t{{{kQualquerOcorrencia,
                                   {
                                       {"0000", "Instrução Aprovada"},
                                       {"0002", "Código do Registro de Detalhe Inválido"},
                                       {"0003", "Código de Ocorrência Inválido"},
                                       {"0004", "Código de Ocorrência não Permitida para a Carteira"},
                                       {"0005", "Código de Ocorrência não Numérico"},
                                       {"0007", "Agência/Conta/Dígito Inválido"},
                                       {"0008", "Nosso Número Inválido"},
                                       {"0009", "Nosso Número Duplicado"},
                                       {"0010", "Carteira Inválida"},
                                       {"0016", "Data de Vencimento Inválida"},
                                       {"0021", "Espécie do Título Inválida"},
                                       {"0022", "Espécie não Permitida para a Carteira"},
                                       {"0024", "Data de Emissão Inválida"},
                                       {"0029", "Valor do Desconto Maior ou Igual ao Valor do Título"},
                                       {"0031", "Concessão de Desconto - Já Existe Desconto Anterior"},
                                       {"0033", "Valor do Abatimento Inválido"},
                                       {"0034", "Valor do Abatimento Maior ou Igual ao Valor do Título"},
                                       {"0038", "Prazo para Protesto Inválido"},
                                       {"0039", "Pedido de Protesto não Permitido para o Título"},
                                       {"0040", "Título com Ordem de Protesto Emitida"},
                                       {"0041", "Pedido de Cancelamento/Sustação para Título sem Instrução de "
                                                "Protesto"},
                                       {"0060", "Movimento para Título não Cadastrado"},
                                       {"0101", "CNPJ ou CPF Inválido"},
                                       {"0102", "Nome do Sacado não Informado"},
                                       {"0103", "Endereço do Sacado não Informado"},
                                       {"0104", "CEP do Sacado Inválido"},
                                       {"0105", "Cidade do Sacado não Informada"},
                                       {"0106", "UF do Sacado Inválida"},
                                       {"0107", "Valor do Título Inválido"},
                                       {"0108", "Data de Vencimento Anterior à Data de Emissão"},
                                       {"0109", "Seu Número não Informado"},
                                       {"0110", "Número da Nota Fiscal não Informado"},
                                       {"0111", "Chave da Nota Fiscal Inválida"},
                                       {"0112", "Sacador/Avalista Inválido"},
                                       {"0113", "Valor dos Juros de Mora Inválido"},
                                       {"0114", "Valor da Multa Inválido"},
                                       {"0115", "Data da Multa Inválida"},
                                       {"0116", "Tipo de Inscrição do Sacado Inválido"},
                                       {"0150", "Cedente não Cadastrado"},
                                       {"9001", "Sacado Bloqueado"},
                                       {"9002", "Cedente Bloqueado"},
                                       {"9003", "Limite de Crédito do Cedente Excedido"},
                                       {"9004", "Limite de Crédito do Sacado Excedido"},
                                       {"9005", "Concentração do Sacado Excedida"},
                                       {"9006", "Prazo do Título Superior ao Permitido"},
                                       {"9007", "Prazo do Título Inferior ao Permitido"},
                                       {"9008", "Título Recusado na Análise de Crédito"},
                                       {"9009", "Sacado com Restrição Cadastral"},
                                       {"9010", "Cedente com Restrição Cadastral"},
                                       {"9011", "Título sem Lastro Comprovado"},
                                       {"9012", "Duplicata já Negociada com Outra Empresa"},
                                       {"9013", "Título já existente com o código informado"},
                                   }}}};
    // Returned by const reference to the static.
    return t;
}

// MotivosVotorantim combines its own upper-case entry section with the three shared upper-case
// sections, taken whole, and a one-code section 18.
const TabelaMotivos& MotivosVotorantim() {
    // Section 18 repeats code 16 from alteracaoRejeitadaMaiusculas with a plural wording. Since
    // each occurrence has its own section, 17 and 18 each return their own version of 16.
    static const TabelaMotivos t{{
        {3,
         {
             {"03", "NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
             {"04", "SIGLA DO ESTADO INVÁLIDA"},
             {"05", "PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
             {"07", "VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
             {"08", "NOME DO SACADO NÃO INFORMADO OU DESLOCADO"},
             {"09", "AGÊNCIA ENCERRADA"},
             {"10", "LOGRADOURO NÃO INFORMADO OU DESLOCADO"},
             {"11", "CEP NÃO NUMÉRICO OU CEP INVÁLIDO"},
             {"12", "NOME DO SACADOR/AVALISTA NÃO INFORMADO OU DESLOCADO"},
             {"13", "CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
             {"14", "NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
             {"15", "NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
             {"18", "DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
             {"19", "OCORRÊNCIA INVÁLIDA"},
             {"21", "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO OU EM ENCERRAMENTO"},
             {"22", "CARTEIRA NÃO PERMITIDA"},
             {"27", "CNPJ DO CEDENTE INAPTO"},
             {"29", "CATEGORIA DA CONTA INVÁLIDA"},
             {"35", "IOF MAIOR QUE 5%"},
             {"36", "QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
             {"37", "CNPJ/CPF DO SACADO NÃO NUMÉRICO OU IGUAL A ZEROS"},
             {"42", "NOSSO NÚMERO FORA DE FAIXA"},
             {"52", "EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
             {"53", "EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
             {"54", "BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
             {"55", "CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
             {"56", "VENCIMENTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
             {"57", "CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCIMENTO INFERIOR A 8 DIAS"},
             {"60", "VALOR DO ABATIMENTO INVÁLIDO"},
             {"61", "JUROS DE MORA MAIOR QUE O PERMITIDO"},
             {"65", "TAXA INVÁLIDA"},
             {"66", "DATA DE EMISSÃO INVÁLIDA"},
             {"67", "DÉBITO AUTOMÁTICO AGENDADO"},
             {"68", "DÉBITO NÃO AGENDADO - ERRO NOS DADOS DA REMESSA"},
             {"98", "REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
             {"99", "CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
         }},
        {15, baixaRejeitadaMaiusculas()},
        {16, instrucaoRejeitadaMaiusculas()},
        {17, alteracaoRejeitadaMaiusculas()},
        {18, {{"16", "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"}}},
    }};
    // Shared by reference, so the sections are never rebuilt.
    return t;
}

// MotivosVotorantimQuatro has four-character codes under occurrences 25, 24 and 57, so
// JuntaMotivos must cut the field with tamanhoCodigo set to 4. Code 1313 appears in both 25 and 24
// with the same text, and each occurrence finds its own copy.
const TabelaMotivos& MotivosVotorantimQuatro() {
    // There is no any-occurrence section, so 1313 under occurrence 57, or under any unlisted
    // occurrence, yields an empty string.
    static const TabelaMotivos t{{
        // The drawee's claims.
        {25,
         {
             {"1313", "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA:"},
             {"1321", "SOLICITA A DISPENSA DOS JUROS DE MORA"},
             {"1339", "NÃO RECEBEU A MERCADORIA"},
             {"1347", "A MERCADORIA CHEGOU ATRASADA"},
             {"1354", "A MERCADORIA CHEGOU AVARIADA"},
             {"1362", "A MERCADORIA CHEGOU INCOMPLETA"},
             {"1370", "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
             {"1388", "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
             {"1396", "DEVOLVEU A MERCADORIA"},
             {"1404", "NÃO RECEBEU A FATURA"},
             {"1412", "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
             {"1420", "O PEDIDO DE COMPRA FOI CANCELADO"},
             {"1438", "A DUPLICATA FOI CANCELADA"},
             {"1446", "QUE NADA DEVE OU COMPROU"},
             {"1453", "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
             {"1461", "QUE PAGARÁ O TÍTULO EM:"},
             {"1479", "QUE PAGOU O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
             {"1487", "QUE PAGARÁ O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
             {"1495", "QUE O VENCIMENTO CORRETO É:"},
             {"1503", "QUE TEM DESCONTO OU ABATIMENTO DE:"},
             {"1719", "SACADO NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
             {"1727", "SACADO ESTÁ EM REGIME DE CONCORDATA"},
             {"1735", "SACADO ESTÁ EM REGIME DE FALÊNCIA"},
             {"1750", "SACADO SE RECUSA A PAGAR JUROS BANCÁRIOS"},
             {"1768", "SACADO SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
             {"1776", "NÃO FOI POSSÍVEL A ENTREGA DO BLOQUETO AO SACADO"},
             {"1784", "BLOQUETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO"},
             {"1792", "BLOQUETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO"},
             {"1800", "BLOQUETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO"},
             {"1818", "BLOQUETO NÃO RETIRADO PELO SACADO. REENVIADO PELO CORREIO"},
             {"1826", "ENDEREÇO DE E-MAIL INVÁLIDO. BLOQUETO ENVIADO PELO CORREIO"},
         }},
        // The notary's answers.
        {24,
         {
             {"1313", "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA:"},
             {"1610", "DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
             {"3111", "SUSTAÇÃO SOLICITADA AG. CEDENTE"},
             {"3160", "TÍTULO PAGO EM CARTÓRIO"},
             {"3186", "TÍTULO RETIRADO DE CARTÓRIO PELO CEDENTE"},
             {"3228", "ATOS DA CORREGEDORIA ESTADUAL"},
             {"3244", "PROTESTO SUSTADO / CEDENTE NÃO ENTREGOU A DOCUMENTAÇÃO"},
             {"3269", "DATA DE EMISSÃO DO TÍTULO INVÁLIDA/IRREGULAR"},
             {"3285", "ESPÉCIE INVÁLIDA PARA PROTESTO"},
             {"3301", "CEP DO SACADO INCOMPATÍVEL COM A PRAÇA DE PROTESTO"},
             {"3319", "FALTA DE ASSINATURA DO SACADOR NO TÍTULO"},
             {"3327", "FALTA DO ENDEREÇO DO SACADOR"},
             {"3335", "FALTA DO ENDEREÇO DO SACADO"},
             {"3343", "NOME DO SACADO INCOMPLETO/INCORRETO"},
             {"3350", "NOME DO SACADOR INCOMPLETO/INCORRETO"},
             {"3368", "TÍTULO SEM ACEITE E SEM DOCUMENTO COMPROBATÓRIO"},
             {"3376", "TÍTULO JÁ PROTESTADO"},
             {"3384", "TÍTULO PRESCRITO"},
             {"3392", "VALOR DO TÍTULO DIVERGENTE DO DOCUMENTO"},
             {"3400", "DATA DE VENCIMENTO DIVERGENTE DO DOCUMENTO"},
             {"3418", "CPF/CNPJ DO SACADO INVÁLIDO PARA PROTESTO"},
             {"3822", "ENDEREÇO DO SACADO NÃO LOCALIZADO PELO CARTÓRIO"},
             {"3426", "SACADO FALECIDO"},
             {"3434", "SACADO EM REGIME DE FALÊNCIA"},
             {"3442", "SACADO EM REGIME DE CONCORDATA"},
             {"3459", "ORDEM JUDICIAL DE SUSTAÇÃO"},
             {"3467", "CUSTAS DE CARTÓRIO NÃO PAGAS"},
             {"3475", "TÍTULO DEVOLVIDO PELO CARTÓRIO SEM PROTESTO"},
             {"3483", "PROTESTO CANCELADO PELO CEDENTE"},
             {"3491", "TÍTULO ENVIADO A CARTÓRIO DE OUTRA PRAÇA"},
             {"3509", "PRAÇA NÃO ATENDIDA PELO CARTÓRIO"},
         }},
        // Instructions cancelled.
        {57, {{"1156", "NÃO PROTESTAR"}, {"2261", "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"}}},
    }};
    // Returned by const reference to the static built on first use.
    return t;
}

// MotivosCreditPartners has five sections: 3, 39, 42, 75 and 5. Sections 3 and 39 share most of
// their numbering, but 39 adds 06, 27, 30, 31, 34, 44 and 45, lacks 26, and words 12 differently.
const TabelaMotivos& MotivosCreditPartners() {
    // Codes 56 to 59 exist only under 42, 53 and 54 only under 75, and 62 only under 5, so the
    // occurrence must match for them to resolve. For example, code 53 under occurrence 3 finds
    // nothing.
    static const TabelaMotivos t{{
        {3,
         {
             {"01", "CEP Inválido"},
             {"02", "Estado Inválido"},
             {"03", "Título já Baixado"},
             {"04", "Título já Liquidado"},
             {"05", "CPF ou CNPJ Inválido"},
             {"07", "Nosso Número Duplicado"},
             {"08", "Valor de Abatimento Inválido"},
             {"09", "Título em Cartório"},
             {"10", "Registro Duplicado"},
             {"11", "Título já Cadastrado"},
             {"12", "Código de Ocorrência Inválido"},
             {"13", "Valor Inválido"},
             {"14", "Data de Vencimento Inválida"},
             {"15", "Data de Emissão Inválida"},
             {"16", "Dados do Sacado Inválidos"},
             {"17", "Dados do Desconto Inválidos"},
             {"18", "Prazo de Protesto Inválido"},
             {"19", "Protesto Emitido"},
             {"20", "Protesto não Permitido"},
             {"21", "Dados do Sacador Avalista Inválidos"},
             {"22", "Número Inválido"},
             {"23", "Título não Cadastrado"},
             {"24", "Banco Inválido"},
             {"25", "Abatimento + Desconto Maior que o Valor do Título"},
             {"26", "Título não Aceito para a Operação"},
             {"28", "Sacado Proibido de Operar"},
             {"32", "DANFE Inválido"},
             {"33", "Homologação de Pré-Impresso não Realizada"},
             {"36", "Sacado Bloqueado"},
             {"37", "Cedente sem Limite Disponível"},
             {"38", "Sacado sem Limite Disponível"},
             {"39", "Título Vencido"},
             {"40", "Prazo do Título Superior ao Permitido"},
             {"41", "Prazo do Título Inferior ao Permitido"},
             {"42", "Concentração do Sacado Excedida"},
             {"43", "Título Recusado na Análise de Crédito"},
             {"46", "Nota Fiscal não Informada"},
             {"50", "Chave da Nota Fiscal Inválida"},
             {"51", "Nota Fiscal Cancelada"},
             {"52", "Sacado Igual ao Cedente"},
             {"55", "Endereço do Sacado Incompleto"},
             {"60", "CEP sem Cobrador"},
             {"61", "CEP sem Suporte para Protesto"},
         }},
        {39,
         {
             {"01", "CEP Inválido"},
             {"02", "Estado Inválido"},
             {"03", "Título já Baixado"},
             {"04", "Título já Liquidado"},
             {"05", "CPF ou CNPJ Inválido"},
             {"06", "Nosso Número Inválido"},
             {"07", "Nosso Número Duplicado"},
             {"08", "Valor de Abatimento Inválido"},
             {"09", "Título em Cartório"},
             {"10", "Registro Duplicado"},
             {"11", "Título já Cadastrado"},
             {"12", "Código da Instrução/Ocorrência Inválido"},
             {"13", "Valor Inválido"},
             {"14", "Data de Vencimento Inválida"},
             {"15", "Data de Emissão Inválida"},
             {"16", "Dados do Sacado Inválidos"},
             {"17", "Dados do Desconto Inválidos"},
             {"18", "Prazo de Protesto Inválido"},
             {"19", "Protesto Emitido"},
             {"20", "Protesto não Permitido"},
             {"21", "Dados do Sacador Avalista Inválidos"},
             {"22", "Número Inválido"},
             {"23", "Título não Cadastrado"},
             {"24", "Banco Inválido"},
             {"25", "Abatimento + Desconto Maior que o Valor do Título"},
             {"27", "Instrução não Permitida para a Conta"},
             {"30", "Título já Vencido"},
             {"31", "Prazo de Prorrogação Inválido"},
             {"34", "Instrução não Autorizada pela Agência Bancária"},
             {"44", "Instrução não Permitida para Título Recomprado"},
             {"45", "Instrução já Cadastrada para o Título"},
         }},
        {42,
         {
             {"56", "Título Indevido"},
             {"57", "Título Aceito"},
             {"58", "Divergências na Mercadoria"},
             {"59", "Problemas na Entrega do Boleto"},
         }},
        {75, {{"53", "Título Recomprado"}, {"54", "Título Faturizado"}}},
        {5, {{"62", "Baixa por ter sido Recomprado"}}},
    }};
    // Returned by const reference to the static.
    return t;
}

// Banco Rural's flags. Its list gives the discount date two texts at one
// position and none at the position before; the missing discount date is
// taken as the flag before the invalid one, as the field runs.
const std::map<int, std::vector<std::string>>& MotivosRural() {
    // Keyed by integer positions instead of code strings, with a list of texts per position, so
    // texto and JuntaMotivos never read it. Each list here holds one text. Positions 24, 26, 41,
    // 46, 51, 53, 54, 57 and 58 have no entry.
    static const std::map<int, std::vector<std::string>> t = {
        {1, {"CÓDIGO MOEDA INVÁLIDO"}},
        {2, {"CÓDIGO CARTEIRA INVÁLIDO"}},
        {3, {"ESPÉCIE DE DOCUMENTO INVÁLIDA"}},
        {4, {"DATA DE EMISSÃO INVÁLIDA"}},
        {5, {"PROIBIDO PROTESTAR - TÍTULO NÃO VENCIDO"}},
        {6, {"DATA DE VENCIMENTO INVÁLIDA"}},
        {7, {"VENCIMENTO ANTERIOR À EMISSÃO"}},
        {8, {"FALTA VALOR DO TÍTULO"}},
        {9, {"VALOR DO TÍTULO INVÁLIDO"}},
        {10, {"FALTA NOSSO NÚMERO"}},
        {11, {"NOSSO NÚMERO INVÁLIDO"}},
        {12, {"NOSSO NÚMERO DUPLICADO"}},
        {13, {"CÓDIGO DE OCORRÊNCIA INVÁLIDO"}},
        {14, {"CÓDIGO DE ACEITE INVÁLIDO"}},
        {15, {"PRAZO DE PROTESTO INVÁLIDO"}},
        {16, {"INSTRUÇÃO DE COBRANÇA INVÁLIDA"}},
        {17, {"VALOR DE JUROS DE MORA INVÁLIDO"}},
        {18, {"FALTA VALOR DO ABATIMENTO"}},
        {19, {"ABATIMENTO MAIOR QUE VALOR DO TÍTULO"}},
        {20, {"FALTA VENCIMENTO DESCONTO"}},
        {21, {"DATA VENCIMENTO DESCONTO INVÁLIDA"}},
        {22, {"FALTA VALOR DESCONTO"}},
        {23, {"DESCONTO MAIOR QUE VALOR DO TÍTULO"}},
        {25, {"VALOR DO IOF INVÁLIDO"}},
        {27, {"TIPO DE INSCRIÇÃO DO SACADO INVÁLIDO"}},
        {28, {"CPF/CGC DO SACADO INVÁLIDO"}},
        {29, {"FALTA NOME DO SACADO"}},
        {30, {"FALTA ENDEREÇO DO SACADO"}},
        {31, {"FALTA CIDADE DO SACADO"}},
        {32, {"UF DO SACADO INVÁLIDA"}},
        {33, {"FALTA CEP DO SACADO"}},
        {34, {"CEP DO SACADO INVÁLIDO"}},
        {35, {"CEP INCOMPATÍVEL COM A UF"}},
        {36, {"FALTA NOME DO SACADOR/AVALISTA"}},
        {37, {"CPF/CGC DO SACADOR/AVALISTA INVÁLIDO"}},
        {38, {"CEDENTE NÃO CADASTRADO"}},
        {39, {"CONTA DO CEDENTE INVÁLIDA"}},
        {40, {"CEDENTE BLOQUEADO"}},
        {42, {"TÍTULO INEXISTENTE"}},
        {43, {"TÍTULO JÁ CADASTRADO"}},
        {44, {"TÍTULO JÁ LIQUIDADO"}},
        {45, {"TÍTULO JÁ BAIXADO"}},
        {47, {"TÍTULO EM CARTÓRIO"}},
        {48, {"TÍTULO JÁ PROTESTADO"}},
        {49, {"INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"}},
        {50, {"ALTERAÇÃO DE VENCIMENTO INVÁLIDA"}},
        {52, {"PEDIDO DE SUSTAÇÃO SEM INSTRUÇÃO DE PROTESTO"}},
        {55, {"PRAÇA DE COBRANÇA NÃO ATENDIDA"}},
        {56, {"AGÊNCIA COBRADORA INVÁLIDA"}},
        {59, {"BANCO DEPOSITÁRIO INVÁLIDO"}},
        {60, {"AGÊNCIA DEPOSITÁRIA INVÁLIDA"}},
        {61, {"DEPOSITÁRIA NÃO CADASTRADA"}},
    };
    // Built once on first call and shared by const reference for the rest of the run.
    return t;
}

}  // namespace cob::retorno
