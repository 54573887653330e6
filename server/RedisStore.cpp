/*
 * Keeps players, rankings and write counters in Redis, with the steps that must not interleave
 * done in Lua scripts, which Redis runs one at a time. Each public method takes a Lease, which
 * borrows a pooled connection or opens one, sends its commands and turns the replies into plain
 * structs. Failed commands and replies of an unexpected type surface as StoreUnavailable. The pool
 * is shared by the request threads under m_mutex, but a connection belongs to one Lease at a time.
 */
#include "RedisStore.h"

#include <hiredis/hiredis.h>

#include <map>
#include <memory>

#include "TokenCrypto.h"

namespace server {
namespace {

// Keeps a player's best score. An entry is stored as score × 2^32 plus a part that shrinks with
// each recorded write, so among equal scores the earlier one sorts higher. Score 7 at seq 1 is
// stored as 34359738366, and dividing by k and flooring gives 7 back. A sorted set holds doubles,
// exact up to 2^53, so the low part is exact for scores below 2097152. With no entry yet, kept is
// -1 so that a first score of 0 is recorded too; an equal or lower score changes neither place nor
// name.
constexpr const char* kSubmitScript = R"LUA(
local k = 4294967296
local cur = redis.call('ZSCORE', KEYS[1], ARGV[1])
local s = tonumber(ARGV[2])
local kept = cur and math.floor(tonumber(cur) / k) or -1
local best = math.max(s, kept)
if s > kept then
  local seq = redis.call('INCR', KEYS[2])
  redis.call('ZADD', KEYS[1], string.format('%.0f', s * k + math.max(0, k - 1 - seq)), ARGV[1])
  redis.call('HSET', KEYS[3], ARGV[1], ARGV[3])
end
local above = redis.call('ZCOUNT', KEYS[1], string.format('%.0f', (best + 1) * k), '+inf')
return {best, above + 1}
)LUA";

// The rank is one more than the number of entries with a higher score, found by counting from
// (best + 1) × k upwards. Equal scores therefore share a rank: 9, 7, 7, 5 rank as 1, 2, 2, 4. A
// player with no entry gets an empty array.
constexpr const char* kStandingScript = R"LUA(
local k = 4294967296
local cur = redis.call('ZSCORE', KEYS[1], ARGV[1])
if not cur then return {} end
local best = math.floor(tonumber(cur) / k)
local above = redis.call('ZCOUNT', KEYS[1], string.format('%.0f', (best + 1) * k), '+inf')
return {best, above + 1}
)LUA";

// Returns the 0-based place of the first entry, its rank, then id, score, name per entry.
constexpr const char* kRangeScript = R"LUA(
local k = 4294967296
local start = tonumber(ARGV[2])
if ARGV[1] ~= '' then
  local pos = redis.call('ZREVRANK', KEYS[1], ARGV[1])
  if not pos then return {} end
  start = math.max(0, pos - math.floor(tonumber(ARGV[3]) / 2))
end
local r = redis.call('ZREVRANGE', KEYS[1], start, start + tonumber(ARGV[3]) - 1, 'WITHSCORES')
if #r == 0 then return {} end
local first = math.floor(tonumber(r[2]) / k)
local out = {start, redis.call('ZCOUNT', KEYS[1], string.format('%.0f', (first + 1) * k), '+inf') + 1}
for i = 1, #r, 2 do
  out[#out + 1] = r[i]
  out[#out + 1] = tostring(math.floor(tonumber(r[i + 1]) / k))
  out[#out + 1] = redis.call('HGET', KEYS[2], r[i]) or ''
end
return out
)LUA";

// The token's player and its writes this second: both keys share the token's hash tag.
constexpr const char* kWriterScript = R"LUA(
local v = redis.call('GET', KEYS[1])
if not v then return {} end
local n = redis.call('INCR', KEYS[2])
if n == 1 then redis.call('EXPIRE', KEYS[2], 2) end
return {v, n}
)LUA";

// Counts calls on a key that carries the current second in its name. The expiry is set by the
// first call only and outlasts that second, so old counters vanish by themselves.
constexpr const char* kRateScript = R"LUA(
local n = redis.call('INCR', KEYS[1])
if n == 1 then redis.call('EXPIRE', KEYS[1], 2) end
return n
)LUA";

struct ScriptCall {
    const char* body;
    std::vector<std::string> keys;
    std::vector<std::string> argv;
};

struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// Redis Cluster places a key by the part in braces, so anything appended after the closing brace
// stays in the same slot as the token.
std::string tokenKey(const std::string& tokenHash) { return std::string("pelto:{token:").append(tokenHash).append("}"); }

std::string secondNow() { return std::to_string(static_cast<long long>(time(nullptr))); }

// Splits at the first newline, the reverse of what createPlayer() writes: "id\nname". The id must
// therefore hold no newline, while one in the name would survive.
std::optional<Player> playerOf(const std::string& value) {
    size_t cut = value.find('\n');
    if (cut == std::string::npos) throw StoreUnavailable("damaged player record");
    return Player{value.substr(0, cut), value.substr(cut + 1)};
}

// Scripts go by their SHA-1 (EVALSHA); the text is sent only when Redis does not have it yet.
const std::string& shaOf(const char* script) {
    // The map is keyed by the address of the script, not its text, so callers must pass constants
    // that live as long as the process. The returned reference stays good after the lock is gone:
    // std::map does not move its nodes and nothing is erased here.
    static std::mutex mutex;
    static std::map<const char*, std::string> shas;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = shas.find(script);
    if (it == shas.end()) it = shas.emplace(script, TokenCrypto::sha1Hex(script)).first;
    return it->second;
}

// A script may only touch keys of one cluster slot; the shared braces put a ranking's scores, seq
// and names together.
std::string tag(const std::string& ranking) {
    std::string key = "pelto:{ranking:";
    key.append(ranking).append("}:");
    return key;
}

int64_t integerOf(const redisReply* r) {
    // Counts arrive as integers, but the range script sends scores as text, so both forms are
    // accepted.
    if (r->type == REDIS_REPLY_INTEGER) return r->integer;
    if (r->type == REDIS_REPLY_STRING) return std::stoll(std::string(r->str, r->len));
    throw StoreUnavailable("unexpected reply from redis");
}

std::string textOf(const redisReply* r) {
    if (r->type != REDIS_REPLY_STRING) throw StoreUnavailable("unexpected reply from redis");
    return std::string(r->str, r->len);
}

}  // namespace

// A borrowed connection: back to the pool when the command went well, closed when it did not
// (a broken or half-read connection is never reused).
class RedisStore::Lease {
public:
    explicit Lease(RedisStore& store) : m_store(store), m_context(store.acquire()) {}
    ~Lease() {
        // m_context is null once fail() has closed the connection; only a live one goes back.
        if (m_context) m_store.release(m_context);
    }
    Reply command(const std::vector<std::string>& args) {
        Reply reply = send(args);
        // An error reply has been read in full, so the connection is still in step and the
        // destructor returns it to the pool.
        if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis: " + std::string(reply->str, reply->len));
        return reply;
    }
    Reply script(const char* body, const std::vector<std::string>& keys, const std::vector<std::string>& argv) {
        return std::move(scripts({{body, keys, argv}}).front());
    }
    /// Several scripts in one round trip (pipelined); every reply is read before any is judged,
    /// so the connection stays usable.
    std::vector<Reply> scripts(const std::vector<ScriptCall>& calls) {
        // This only queues the commands; the first receive() sends them all. Replies come back in
        // the order of the calls.
        for (const auto& c : calls) append(arguments(c, true));
        std::vector<Reply> replies;
        for (size_t i = 0; i < calls.size(); ++i) replies.push_back(receive());
        // NOSCRIPT means that the script did not run, so sending it again with its full text
        // cannot apply it twice. EVAL also makes Redis remember the script for later EVALSHA
        // calls.
        for (size_t i = 0; i < calls.size(); ++i)
            if (isError(replies[i], "NOSCRIPT")) replies[i] = send(arguments(calls[i], false));
        for (const auto& r : replies)
            if (isError(r, "")) throw StoreUnavailable("redis: " + std::string(r->str, r->len));
        return replies;
    }

private:
    static bool isError(const Reply& r, const char* prefix) {
        // rfind with position 0 tests for a prefix; an empty prefix matches every error.
        return r->type == REDIS_REPLY_ERROR && std::string(r->str, r->len).rfind(prefix, 0) == 0;
    }
    static std::vector<std::string> arguments(const ScriptCall& c, bool bySha) {
        // The key count tells Redis where KEYS ends and ARGV begins.
        std::vector<std::string> args{bySha ? "EVALSHA" : "EVAL", bySha ? shaOf(c.body) : c.body, std::to_string(c.keys.size())};
        args.insert(args.end(), c.keys.begin(), c.keys.end());
        args.insert(args.end(), c.argv.begin(), c.argv.end());
        return args;
    }
    void append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        // Lengths go along with the pointers, so a name with spaces, newlines or zero bytes
        // arrives unchanged as a single argument.
        if (redisAppendCommandArgv(m_context, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK)
            fail("redis connection lost");
    }
    Reply receive() {
        void* raw = nullptr;
        // A timeout also ends here. Its reply could still arrive later and be taken for the next
        // command's, so the connection must be closed.
        if (redisGetReply(m_context, &raw) != REDIS_OK || !raw) return fail("redis connection lost");
        return Reply(static_cast<redisReply*>(raw));
    }
    Reply send(const std::vector<std::string>& args) {
        append(args);
        return receive();
    }
    // Does not return; the Reply type only lets receive() write "return fail(...)". Clearing
    // m_context keeps the destructor from pooling a freed connection.
    Reply fail(const char* why) {
        redisFree(m_context);
        m_context = nullptr;
        throw StoreUnavailable(why);
    }
    RedisStore& m_store;
    redisContext* m_context;
};

RedisStore::RedisStore(std::string host, int port) : m_host(std::move(host)), m_port(port) {}

// Frees idle connections only. A Lease hands its connection back to the store, so the store must
// outlive its leases.
RedisStore::~RedisStore() {
    for (redisContext* c : m_idle) redisFree(c);
}

redisContext* RedisStore::connect() {
    timeval connectTimeout{1, 0}, commandTimeout{2, 0};
    redisContext* c = redisConnectWithTimeout(m_host.c_str(), m_port, connectTimeout);
    // hiredis gives null when it cannot allocate a context, and otherwise a context whose err is
    // set; the latter still has to be freed.
    if (!c || c->err) {
        if (c) redisFree(c);
        throw StoreUnavailable("cannot reach redis");
    }
    // A Redis that stops answering must not hold a request thread for long.
    redisSetTimeout(c, commandTimeout);
    return c;
}

redisContext* RedisStore::acquire() {
    {
        // The lock covers only the look into the pool. Connecting can take a second and would
        // otherwise hold up the other threads.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idle.empty()) {
            redisContext* c = m_idle.back();
            m_idle.pop_back();
            return c;
        }
    }
    return connect();
}

// The pool has no cap of its own: a connection is opened only when none is idle, so it grows to
// about the largest number of leases held at once.
void RedisStore::release(redisContext* context) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idle.push_back(context);
}

bool RedisStore::createPlayer(const Player& player, const std::string& tokenHash) {
    Lease lease(*this);
    // With NX Redis writes only if the key is absent and answers nil otherwise, so two servers
    // picking the same id cannot both claim it and an existing token record is not overwritten.
    Reply claimed = lease.command({"SET", "pelto:player:" + player.id, player.name, "NX"});
    if (claimed->type == REDIS_REPLY_NIL) return false;
    Reply token = lease.command({"SET", tokenKey(tokenHash), player.id + "\n" + player.name, "NX"});
    return token->type != REDIS_REPLY_NIL;
}

std::optional<Player> RedisStore::findPlayer(const std::string& tokenHash) {
    Lease lease(*this);
    Reply reply = lease.command({"GET", tokenKey(tokenHash)});
    if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
    return playerOf(textOf(reply.get()));
}

Writer RedisStore::findWriter(const std::string& tokenHash, int perToken, const std::string& address, int perAddress) {
    Lease lease(*this);
    // Both keys use the same reading of the clock, so the two counters belong to the same second.
    const std::string key = tokenKey(tokenHash), second = secondNow();
    // The address's counter lives apart from the token's (another slot): both go in one round trip.
    auto replies = lease.scripts({{kRateScript, {"pelto:rate:address:" + address + ":" + second}, {}},
                                  {kWriterScript, {key, key + ":writes:" + second}, {}}});
    const redisReply* r = replies[1].get();
    if (r->type != REDIS_REPLY_ARRAY) throw StoreUnavailable("unexpected reply from redis");
    Writer writer;
    // The counter includes this call: with a limit of 5 the fifth call in a second passes and the
    // sixth does not. The address is counted even when the token turns out to be unknown.
    writer.addressWithinLimit = integerOf(replies[0].get()) <= perAddress;
    // An unknown token gives an empty array, and the writer goes back without a player.
    if (r->elements != 2) return writer;
    writer.player = playerOf(textOf(r->element[0]));
    writer.withinLimit = integerOf(r->element[1]) <= perToken;
    return writer;
}

Standing RedisStore::submitBest(const std::string& ranking, const Player& player, int64_t score) {
    Lease lease(*this);
    const std::string t = tag(ranking);
    Reply r = lease.script(kSubmitScript, {t + "scores", t + "seq", t + "names"}, {player.id, std::to_string(score), player.name});
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) throw StoreUnavailable("unexpected reply from redis");
    // The script answers {best, rank}, while Standing takes the rank first.
    return {integerOf(r->element[1]), integerOf(r->element[0])};
}

std::optional<Standing> RedisStore::standing(const std::string& ranking, const std::string& playerId) {
    Lease lease(*this);
    Reply r = lease.script(kStandingScript, {tag(ranking) + "scores"}, {playerId});
    if (r->type != REDIS_REPLY_ARRAY) throw StoreUnavailable("unexpected reply from redis");
    // An empty array means that the player has no entry in this ranking.
    if (r->elements != 2) return std::nullopt;
    return Standing{integerOf(r->element[1]), integerOf(r->element[0])};
}

std::vector<RankEntry> RedisStore::readEntries(const redisReply* r) {
    if (r->type != REDIS_REPLY_ARRAY) throw StoreUnavailable("unexpected reply from redis");
    if (r->elements < 2) return {};
    std::vector<RankEntry> entries;
    // After the two leading numbers come groups of id, score and name, so n entries make 2 + 3n
    // elements.
    for (size_t i = 2; i + 2 < r->elements; i += 3)
        entries.push_back({0, textOf(r->element[i]), textOf(r->element[i + 2]), integerOf(r->element[i + 1])});
    // The first entry's rank comes from Redis because its ties may lie before the window. For
    // scores 9, 7, 7, 5 read from place 2, the first entry is the second 7, with rank 2 and not 3.
    assignRanks(entries, integerOf(r->element[1]), integerOf(r->element[0]));
    return entries;
}

std::vector<RankEntry> RedisStore::top(const std::string& ranking, int limit) {
    Lease lease(*this);
    const std::string t = tag(ranking);
    // Starts at place 0; ZREVRANGE includes its end, so a limit of 10 reads places 0 to 9.
    Reply r = lease.script(kRangeScript, {t + "scores", t + "names"}, {"", "0", std::to_string(limit)});
    return readEntries(r.get());
}

std::vector<RankEntry> RedisStore::around(const std::string& ranking, const std::string& playerId, int limit) {
    Lease lease(*this);
    const std::string t = tag(ranking);
    // The script centres the window on the player: at place 10 with a limit of 5 it starts at 8
    // and ends at 12. Near the top the start is held at 0, so at place 1 it reads 0 to 4. A player
    // without an entry gives an empty list.
    Reply r = lease.script(kRangeScript, {t + "scores", t + "names"}, {playerId, "0", std::to_string(limit)});
    return readEntries(r.get());
}

bool RedisStore::allowWrite(const std::string& key, int perSecond) {
    Lease lease(*this);
    Reply r = lease.script(kRateScript, {"pelto:rate:" + key + ":" + secondNow()}, {});
    // A refused call has been counted as well, but the next second starts a fresh counter.
    return integerOf(r.get()) <= perSecond;
}

bool RedisStore::healthy() {
    try {
        Lease lease(*this);
        // Taking the lease may open a connection, so an unreachable Redis also ends in the catch
        // below.
        return lease.command({"PING"})->type == REDIS_REPLY_STATUS;
    } catch (const StoreUnavailable&) {
        return false;
    }
}

}  // namespace server
