// Brings a downloaded document into the database: the version document (which master version
// the server holds) and the master document (scrambled; every master table at once). The
// loading scene asks for the documents and decides what follows; this stores them.
#pragma once

#include <cstdint>
#include <string>

class ParseCenter;

class MasterImport {
public:
    enum class Outcome {
        kImported,
        /// Not usable (not a document, a bad version, a file that cannot be used): logged,
        /// nothing changed.
        kRefused,
        /// A good document the file could not take (a full disk): the launch cannot go on.
        kUnstorable,
    };

    /// Stores a version document's body; when imported, `version` is the version it names.
    static Outcome importVersion(const std::string& body, int64_t& version);
    /// Unscrambles a master document's body and replaces the master tables with it.
    static Outcome importMaster(const std::string& body);

    /// A master version as the version document stores it: a whole number 0 … 2^63-1; false for
    /// a negative, fractional or out-of-range one.
    static bool parseVersion(const std::string& text, int64_t& version);

private:
    /// Parses and registers `document` of `kind`; a storage fault meanwhile makes it unstorable.
    static Outcome store(const std::string& document, int kind);
    static bool parseAndRegister(const std::string& document, int kind);
    /// The version a parsed version document carries, checked before it is stored.
    static bool carriesWholeVersion(const ParseCenter& parser);
    static Outcome readStoredVersion(int64_t& version);
};
