/*
 * Keeps one catalogue for the whole program and answers lookups by id with a linear search, where
 * the first match wins.
 */
#include "platform/services/Catalogue.h"

namespace {

ServiceCatalogue& Stored() {
    static ServiceCatalogue catalogue;
    return catalogue;
}

std::string NameIn(const std::vector<CatalogueEntry>& entries, std::string_view id) {
    for (const CatalogueEntry& e : entries)
        if (e.id == id) return e.name;
    return std::string(id);
}

}  // namespace

namespace Catalogue {

// Replaces all entries, so a pointer from an earlier FindProduct must not be used afterwards.
void Set(ServiceCatalogue catalogue) { Stored() = std::move(catalogue); }

const ServiceCatalogue& Get() { return Stored(); }

const CatalogueProduct* FindProduct(std::string_view id) {
    for (const CatalogueProduct& p : Stored().products)
        if (p.id == id) return &p;
    return nullptr;
}

std::string LeaderboardName(std::string_view id) { return NameIn(Stored().leaderboards, id); }

}  // namespace Catalogue
