// Pointing the programs at a database server: the connection file, and the message the staff
// get when the server is unreachable or refuses the login (never a crash, never a login prompt).
#include "common/db/connection.h"
#include "common/db/errors.h"
#include "common/db/pg_database.h"
#include "common/db/server_settings.h"
#include "common/db/transaction.h"
#include "common/installation/target.h"
#include "tests/support/test_database.h"
#include "tests/support/test_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace sorrel;

namespace {

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

QString problemOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}

TEST(ServerConfFile, ReadsTheFourSettingsAndTheInstallationsPassword) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.conf"));
    writeText(
        path,
        QStringLiteral("# 收银台共用的服务器\n\n host = 192.0.2.7 \nport=5433\ndatabase=venue\nuser=desk\n"));
    const ServerSettings s = readServerConf(path);
    EXPECT_EQ(s.host, QStringLiteral("192.0.2.7"));
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.database, QStringLiteral("venue"));
    EXPECT_EQ(s.user, QStringLiteral("desk"));
    EXPECT_EQ(s.password, databasePassword());

    writeText(path, QStringLiteral("host=db\ndatabase=venue\nuser=desk\npassword=a=b#c\n"));
    EXPECT_EQ(readServerConf(path).password, QStringLiteral("a=b#c"));
    EXPECT_EQ(readServerConf(path).port, 5432);

    writeServerConf(path, s);
    const ServerSettings again = readServerConf(path);
    EXPECT_EQ(again.describe(), s.describe());
    EXPECT_EQ(again.password, s.password);
}

TEST(ServerConfFile, NotesAfterAValueNeedABlankBeforeTheirHash) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.conf"));
    // The connection file as the venue's administrator writes it, notes and all.
    writeText(path, QStringLiteral("# data/server.conf — lines key=value\n"
                                   "host=192.168.1.10      # a name, an address, or a socket folder\n"
                                   "port=5433\t# optional, 5432 when left out\n"
                                   "database=venue\nuser=sorrel # the login\n"));
    const ServerSettings s = readServerConf(path);
    EXPECT_EQ(s.describe(), QStringLiteral("sorrel@192.168.1.10:5433/venue"));
    const struct {
        const char* line;
        const char* password;
    } cases[] = {
        {"password=a#b", "a#b"},
        {"password=#1#2   # the cashier's", "#1#2"},
        {"password=s3cret # changed in May", "s3cret"},
        {"password=a # b", "a"},
    };
    for (const auto& c : cases) {
        writeText(path, QStringLiteral("host=db\ndatabase=venue\nuser=desk\n") + QString::fromUtf8(c.line));
        EXPECT_EQ(readServerConf(path).password, QString::fromUtf8(c.password)) << c.line;
    }
    // A password the file cannot hold as it is is refused rather than written shortened.
    ServerSettings written = s;
    for (const char* password : {"a #b", " lead", "two\nlines"}) {
        written.password = QString::fromUtf8(password);
        EXPECT_THROW(writeServerConf(path, written), DbError) << password;
    }
}

TEST(ServerConfFile, MalformedFilesAreRefusedWithTheReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.conf"));
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"host=db\nport=五四三二\ndatabase=v\nuser=u\n", "第 2 行"},
        {"host=db\ndatabase=v\nuser=u\nport=70000\n", "端口无效"},
        {"host=db\nuser=u\n", "缺少 database"},
        {"host db\ndatabase=v\nuser=u\n", "第 1 行"},
        {"host=db\ndatabase=v\nuser=u\ncolour=blue\n", "第 4 行"},
        {"", "缺少 host"},
    };
    for (const auto& c : cases) {
        writeText(path, QString::fromUtf8(c.text));
        EXPECT_TRUE(problemOf([&] { readServerConf(path); }).contains(QString::fromUtf8(c.says))) << c.text;
    }
    EXPECT_TRUE(
        problemOf([&] { readServerConf(dir.filePath(QStringLiteral("none.conf"))); }).contains("无法读取"));
}

TEST(ServerConfFile, AddressesGivenToTools) {
    const ServerSettings s = parseServerUrl(QStringLiteral("postgres://desk:secret@db.local:5433/venue"));
    EXPECT_EQ(s.describe(), QStringLiteral("desk@db.local:5433/venue"));
    EXPECT_EQ(s.password, QStringLiteral("secret"));
    EXPECT_EQ(parseServerUrl(QStringLiteral("postgresql://desk@db/venue")).password, databasePassword());
    EXPECT_THROW(parseServerUrl(QStringLiteral("postgres://db/venue")), DbError);
    EXPECT_THROW(parseServerUrl(QStringLiteral("mysql://desk@db/venue")), DbError);
    EXPECT_TRUE(isServerTarget(QStringLiteral("/srv/venue/server.conf")));
    EXPECT_FALSE(isServerTarget(QStringLiteral("/srv/venue/data/VozezOzarev.mdb")));
}

TEST(ProgramDatabase, WithoutConnectionFileTheFileBesideTheProgramIsRequired) {
    QTemporaryDir dir;
    EXPECT_TRUE(
        problemOf([&] { openProgramDatabase(dir.path()); }).contains(QStringLiteral("数据库文件不存在")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    EXPECT_FALSE(programDatabaseOnServer(dir.path()));
    writeText(serverConfFile(dir.path()), QStringLiteral("host=db\n"));
    EXPECT_TRUE(programDatabaseOnServer(dir.path()));
    EXPECT_TRUE(problemOf([&] { openProgramDatabase(dir.path()); }).contains(QStringLiteral("缺少")));
    EXPECT_TRUE(programDatabaseLocation(dir.path()).endsWith(QStringLiteral("server.conf")));
    writeText(serverConfFile(dir.path()), QStringLiteral("host=db\ndatabase=venue\nuser=desk\n"));
    EXPECT_EQ(programDatabaseLocation(dir.path()), QStringLiteral("desk@db:5432/venue"));
}

class ServerLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::serverInstalled()) GTEST_SKIP() << "no PostgreSQL server installed";
        server_ = test::testServer();
    }
    ServerSettings server_;
};

TEST_F(ServerLogin, RefusedUnreachableOrMissingGiveTheStaffAClearMessage) {
    ServerSettings wrongPassword = server_;
    wrongPassword.password = QStringLiteral("not-the-password");
    ServerSettings unreachable = server_;
    unreachable.host = QStringLiteral("127.0.0.1");
    unreachable.port = 1;
    ServerSettings noDatabase = server_;
    noDatabase.database = QStringLiteral("no_such_venue");
    const struct {
        const char* name;
        ServerSettings settings;
        QString says;
    } cases[] = {
        {"wrong password", wrongPassword, QStringLiteral("数据库服务器拒绝登录")},
        {"nobody listening", unreachable, QStringLiteral("无法连接数据库服务器")},
        {"no such database", noDatabase, QStringLiteral("没有数据库 no_such_venue")},
    };
    for (const auto& c : cases) {
        const QString message = problemOf([&] { PgDatabase db(c.settings); });
        EXPECT_TRUE(message.contains(c.says)) << c.name << ": " << message.toStdString();
        EXPECT_FALSE(message.contains(c.settings.password)) << c.name;
    }
}

TEST_F(ServerLogin, ProgramsUseTheServerTheConnectionFileNames) {
    test::ScratchDatabase venue(Engine::Server, test::ScratchDatabase::Contents::Schema);
    venue.db().exec(
        QStringLiteral("INSERT INTO DepartmentList (dept_code, dept_name) VALUES ('01', '大厅')"));
    QTemporaryDir programDir;
    ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("data")));
    ASSERT_TRUE(QFile::copy(venue.target(), serverConfFile(programDir.path())));
    const auto db = openProgramDatabase(programDir.path());
    EXPECT_EQ(db->engine(), Engine::Server);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT dept_name FROM DepartmentList")).toString(),
              QStringLiteral("大厅"));
}

TEST_F(ServerLogin, ConnectionDroppedBetweenStepsIsMadeAgain) {
    test::ScratchDatabase venue(Engine::Server, test::ScratchDatabase::Contents::Schema);
    Database& db = venue.db();
    db.exec(QStringLiteral("INSERT INTO DepartmentList (dept_code, dept_name) VALUES ('01', '大厅')"));
    const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    PgDatabase(server_).query(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DepartmentList")).toInt(), 1);

    PgDatabase(server_).query(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"),
                              {db.scalar(QStringLiteral("SELECT pg_backend_pid()"))});
    runCoded(db, QStringLiteral("A100001"), [&] {
        db.exec(QStringLiteral("INSERT INTO DepartmentList (dept_code, dept_name) VALUES ('02', '包厢')"));
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DepartmentList")).toInt(), 2);

    // Lost in the middle of a step: the step fails with its code, nothing of it is kept, and the
    // next step works on a fresh connection.
    EXPECT_THROW(runCoded(db, QStringLiteral("B100002"),
                          [&] {
                              db.exec(QStringLiteral("INSERT INTO DepartmentList (dept_code) VALUES ('03')"));
                              PgDatabase(server_).query(
                                  QStringLiteral("SELECT pg_terminate_backend(?, 10000)"),
                                  {db.scalar(QStringLiteral("SELECT pg_backend_pid()"))});
                              db.exec(QStringLiteral("INSERT INTO DepartmentList (dept_code) VALUES ('04')"));
                          }),
                 CodedFailure);
    EXPECT_FALSE(db.inTransaction());
    runCoded(db, QStringLiteral("A100001"), [&] {
        db.exec(QStringLiteral("INSERT INTO DepartmentList (dept_code, dept_name) VALUES ('05', '茶座')"));
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DepartmentList")).toInt(), 3);
}

TEST_F(ServerLogin, CommitAfterAFailedStatementIsAFailureNotASilentRollback) {
    test::ScratchDatabase venue(Engine::Server, test::ScratchDatabase::Contents::Presets);
    Database& db = venue.db();
    db.begin();
    db.exec(QStringLiteral("UPDATE SetupPay SET auto_recn = 99"));
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO NoSuchTable (x) VALUES (1)")), DbError);
    // The server refuses everything after the failure; only the rollback remains.
    EXPECT_THROW(db.exec(QStringLiteral("UPDATE SetupPay SET auto_recn = 100")), DbError);
    EXPECT_THROW(db.commit(), DbError);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT auto_recn FROM SetupPay")).toInt(), 1);
}

} // namespace
