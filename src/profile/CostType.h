#pragma once
// How a locked ball skin or profile icon is obtained.

enum class CostType { Default = 0, Coin = 1, Gem = 2, Ads = 3 };
