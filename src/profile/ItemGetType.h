#pragma once
// Which currency a pickup adds.

enum class ItemGetType { Coin = 0, Gem = 1 };
