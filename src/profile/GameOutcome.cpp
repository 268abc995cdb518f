#include "profile/GameOutcome.h"

#include <climits>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"
#include "profile/RunQueue.h"

GameOutcome::Result GameOutcome::Store() const {
    // A crash at any moment leaves either this whole game in the profile or none of it.
    PrefsTransaction transaction;
    // A commit reported failed may still have reached the disk.
    if (LastStored() == id) return Result::AlreadyStored;
    GameData::SaveData(counts);
    GameData::Score(score);
    GameData::Turn(turn);
    GameData::Save_Record(record);
    if (score > GameData::BestScore()) {
        GameData::BestScore(score);
        GameData::BestTurn(turn);
    }
    if (rewarded) {
        GameData::StoreExp(GameData::PlayerLevel(), GameData::PlayerExp(), expGain);
        GameData::AddCoin(coinGain);
    }
    if (!runBody.empty()) RunQueue::Push(runBody);
    PlayerPrefs::SetInt(kKeyLastOutcome, id);
    return transaction.Commit() ? Result::Stored : Result::NotSaved;
}

int GameOutcome::LastStored() { return PlayerPrefs::GetInt(kKeyLastOutcome, 0); }

int GameOutcome::NextId(int last) { return last < 1 || last == INT_MAX ? 1 : last + 1; }
