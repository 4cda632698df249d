#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "cobranca.h"
#include "core/headless_ui.h"
#include "core/ui.h"
#include "host/export_guard.h"
#include "host/export_table.h"
#include "remessa/geradores.h"
#include "retorno/layout_retorno.h"

using cob::host::ExportEntry;
using cob::host::ExportKind;

namespace {

const std::string kLibrary = std::string(COBRANCA_BINARY_DIR) + "/libcobranca.so";

std::set<std::string> builtNames() {
    std::set<std::string> names;
    for (const ExportEntry& e : cob::host::exportTable())
        if (e.address) names.insert(e.name);
    return names;
}

// The defined symbols of the shared object's dynamic symbol table.
std::set<std::string> dynamicSymbols(const std::string& path) {
    std::set<std::string> names;
    std::string cmd = "nm -D --defined-only '" + path + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return names;
    char line[1024];
    while (fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        auto sp = s.rfind(' ');
        // Local symbols (lower-case type letters other than u, v and w) can
        // stand in the dynamic table when a library linked against also
        // defines them (Qt does, for some of the standard library's); they are
        // not exported: nothing can look them up.
        if (sp != std::string::npos && sp >= 2) {
            const char type = s[sp - 1];
            if (type >= 'a' && type <= 'z' && type != 'u' && type != 'v' && type != 'w') continue;
        }
        std::string name = sp == std::string::npos ? s : s.substr(sp + 1);
        if (auto at = name.find('@'); at != std::string::npos) name.resize(at);
        if (!name.empty()) names.insert(name);
    }
    pclose(p);
    return names;
}

}  // namespace

TEST(ExportTable, OrdinalsFourTo131WithTheDoubleFibraEntry) {
    auto table = cob::host::exportTable();
    ASSERT_EQ(table.size(), 128u);
    std::map<std::string, std::vector<int>> ordinals;
    int expected = 4, remessa = 0, retorno = 0;
    for (const ExportEntry& e : table) {
        EXPECT_EQ(e.ordinal, expected++) << e.name;
        ordinals[e.name].push_back(e.ordinal);
        remessa += e.kind == ExportKind::Remessa;
        retorno += e.kind == ExportKind::Retorno;
    }
    EXPECT_EQ(remessa, 72);
    EXPECT_EQ(retorno, 52);
    EXPECT_EQ(ordinals.size(), 127u);
    EXPECT_EQ(ordinals["ex_importa_retorno_cobranca_fibrav4"], (std::vector<int>{10, 47}));
    EXPECT_EQ(table[10 - 4].address, table[47 - 4].address);
    EXPECT_EQ(ordinals["Ex_F_ArquivoRetorno"], std::vector<int>{4});
    EXPECT_EQ(ordinals["SetEmpresa"], std::vector<int>{129});
    EXPECT_EQ(ordinals["DBSyncXE"], std::vector<int>{130});
    EXPECT_EQ(ordinals["LibExit"], std::vector<int>{131});
    EXPECT_EQ(ordinals["ex_importa_retorno_RedFactoring"], std::vector<int>{22});
    EXPECT_EQ(ordinals["ex_gera_remessa_cobranca_santanderV2_0"], std::vector<int>{92});
}

TEST(ExportTable, FindExportByExactName) {
    EXPECT_EQ(cob::host::findExport("DBSyncXE"), reinterpret_cast<void*>(&DBSyncXE));
    EXPECT_EQ(cob::host::findExport("SetEmpresa"), reinterpret_cast<void*>(&SetEmpresa));
    EXPECT_EQ(cob::host::findExport("LibExit"), reinterpret_cast<void*>(&LibExit));
    EXPECT_EQ(cob::host::findExport("dbsyncxe"), nullptr);
    EXPECT_EQ(cob::host::findExport("nao_existe"), nullptr);
}

TEST(SharedLibrary, ExportsExactlyTheBuiltEntries) {
    const std::set<std::string> built = builtNames();
    const std::set<std::string> exported = dynamicSymbols(kLibrary);
    ASSERT_FALSE(exported.empty()) << "nm found nothing in " << kLibrary;
    EXPECT_EQ(exported, built);

    void* h = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    for (const ExportEntry& e : cob::host::exportTable()) {
        void* sym = dlsym(h, e.name);
        if (!e.address) {
            EXPECT_EQ(sym, nullptr) << e.name << " is exported but the table has no entry point";
            continue;
        }
        ASSERT_NE(sym, nullptr) << e.name;
        Dl_info info{};
        ASSERT_NE(dladdr(sym, &info), 0);
        EXPECT_EQ(std::string(info.dli_sname ? info.dli_sname : ""), e.name);
        const std::string file = info.dli_fname ? info.dli_fname : "";
        EXPECT_NE(file.find("libcobranca.so"), std::string::npos) << e.name << " resolves into " << file;
    }
    dlclose(h);
}

// The export list and the two registries must name the same layouts: an export
// whose name is misspelt, or that forwards to another layout, reaches no layout
// or the wrong one. Each export is called as a host would call it, through its
// address in the export table (here with no screen, which the export refuses
// after forwarding).
TEST(ExportTable, EveryExportReachesItsOwnLayout) {
    cob::HeadlessUi ui;
    cob::ScopedUi scoped(ui);
    std::set<std::string> geradores, importadores;
    for (const auto& g : cob::remessa::geradores()) geradores.insert(g.nome);
    for (const auto& l : cob::retorno::LayoutsRetorno()) importadores.insert(l.nome);

    std::set<std::string> exportados[2];
    for (const ExportEntry& e : cob::host::exportTable()) {
        if (e.kind == ExportKind::Sessao || !e.address) continue;
        const bool remessa = e.kind == ExportKind::Remessa;
        const std::string name = e.name;
        const std::string prefixo = remessa ? "ex_gera_remessa_cobranca_"
                                    : name.starts_with("ex_importa_retorno_cobranca_") ? "ex_importa_retorno_cobranca_"
                                                                                        : "ex_importa_retorno_";
        const std::string layout = name.substr(prefixo.size());
        cob::host::registraChamada("");
        reinterpret_cast<void (*)(void*)>(e.address)(nullptr);
        EXPECT_EQ(std::string(cob::host::ultimoLayoutChamado()), layout) << name;
        exportados[remessa].insert(layout);
    }
    EXPECT_EQ(exportados[true], geradores) << "generators without an export, or exports without a generator";
    EXPECT_EQ(exportados[false], importadores) << "importers without an export, or exports without an importer";
}
