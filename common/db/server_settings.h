// Where a database server is and who logs in: read from the small connection file data/server.conf
// ("key=value" lines) or from a "postgres://user@host:port/database" address given to a tool.
#pragma once

#include <QString>

namespace sorrel {

struct ServerSettings {
    QString host; // a name, an address, or the folder of the server's local socket
    int port = 5432;
    QString database;
    QString user;
    QString password; // the installation's database password unless the file gives another

    // "user@host:port/database", for messages (never the password).
    QString describe() const;
};

// Reads a connection file: lines "host=…", "port=…", "database=…", "user=…", optional
// "password=…"; blank lines are ignored, and a note runs from a "#" that begins a line or follows
// a blank to the end of its line (a "#" right after other characters is part of the value).
// Throws DbError with a message for the venue's staff when the file cannot be read or is malformed.
ServerSettings readServerConf(const QString& path);
// Parses "postgres://user[:password]@host[:port]/database" (or "postgresql://…"). Throws DbError.
ServerSettings parseServerUrl(const QString& url);
// Writes a connection file readServerConf() reads back (the password only when it is not the
// installation's own). Throws DbError when the file cannot be written, or a value could not be
// read back as it is (a blank at either end, a line break, a "#" after a blank).
void writeServerConf(const QString& path, const ServerSettings& settings);

} // namespace sorrel
