#pragma once
// What the local service providers show by name: the products a purchase overlay offers, and
// the leaderboards and achievements their screens list. The game hands one in at start.

#include <string>
#include <string_view>
#include <vector>

struct CatalogueProduct {
    std::string id;
    std::string title;  // shown on the purchase overlay ("1,000 Gems")
    std::string price;  // shown as it stands ("$4.99")
};

struct CatalogueEntry {
    std::string id;
    std::string name;  // shown on the provider's screen
};

struct ServiceCatalogue {
    std::vector<CatalogueProduct> products;
    std::vector<CatalogueEntry> leaderboards;
    std::vector<CatalogueEntry> achievements;
};

namespace Catalogue {

// Replaces the catalogue (Engine::Init hands in EngineOptions::catalogue).
void Set(ServiceCatalogue catalogue);
// The catalogue in use.
const ServiceCatalogue& Get();
// The product with this id, or null.
const CatalogueProduct* FindProduct(std::string_view id);
// The name of a leaderboard, or the id itself when the catalogue has none.
std::string LeaderboardName(std::string_view id);

}  // namespace Catalogue
