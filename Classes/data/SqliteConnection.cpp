#include "data/SqliteConnection.h"

#include "core/Log.h"

namespace {
// The codec takes a key of exactly this many bytes.
constexpr size_t kPassphraseLength = 8;
}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::close() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

int SqliteConnection::open(const std::string& path, const std::string& passphrase) {
    close();
    // Without a key the codec would write the player's data in clear: refuse instead.
    if (passphrase.size() != kPassphraseLength) {
        engine::log("データベースの鍵が設定されていません");
        return SQLITE_AUTH;
    }
    int rc = sqlite3_open(path.c_str(), &m_db);
    if (rc == SQLITE_OK) rc = sqlite3_key(m_db, passphrase.data(), static_cast<int>(kPassphraseLength));
    // The codec only notices a wrong key on the first page read, so read one now.
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        engine::log("データベースを開けません : %d , 原因：%s", rc, errorText());
        close();
    }
    return rc;
}

int SqliteConnection::exec(const char* sql) {
    if (!m_db) return SQLITE_MISUSE;
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}
