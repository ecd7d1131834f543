#include "Catalogue.h"
#include "DailyBackup.h"
#include "Database.h"
#include "ErrorBoundary.h"
#include "Fixture.h"
#include "OpenDatabase.h"
#include "ServerAddress.h"
#include "SqlFailure.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

std::vector<std::optional<int>> slotsOf(const EntryRecord &entry) { return {entry.itemId.begin(), entry.itemId.end()}; }

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void refusesWhatIsNotALabelDatabaseAndLeavesItAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QByteArray jet(64, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        QByteArray ace(64, '\0');
        ace.replace(4, 15, "Standard ACE DB");
        QByteArray random;
        for (int i = 0; i < 8192; ++i)
            random.append(static_cast<char>((i * 2654435761u) >> 24));
        QTest::newRow("empty") << QByteArray() << QStringLiteral("表「");
        QTest::newRow("random bytes") << random << QStringLiteral("Data.mde");
        QTest::newRow("old engine") << jet << QStringLiteral("変換が必要");
        QTest::newRow("old engine, newer") << ace << QStringLiteral("変換が必要");
        QTest::newRow("truncated") << QByteArray() << QStringLiteral("Data.mde"); // filled below
    }
    void refusesWhatIsNotALabelDatabaseAndLeavesItAsItWas()
    {
        SKIP_ON_SERVER();
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.mde"));
        if (QByteArray(QTest::currentDataTag()) == "truncated") {
            ProgramFolder folder;
            QVERIFY(folder.isValid());
            content = fileBytes(folder.databasePath()).left(3000);
        }
        writeBytes(path, content);
        const auto opened = openDatabaseFile(path);
        QVERIFY(!opened);
        const QString error = opened.errorText();
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QCOMPARE(fileBytes(path), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Data.mde")});
    }

    void missingFileIsNeverCreated()
    {
        SKIP_ON_SERVER();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data/Data.mde"));
        const auto opened = openDatabaseFile(path);
        QVERIFY(!opened);
        const QString error = opened.errorText();
        QVERIFY(error.contains(QStringLiteral("見つかりません")));
        QVERIFY(!QFile::exists(path));
    }

    void folderOfThatNameIsReportedAsAFolder()
    {
        SKIP_ON_SERVER();
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Data.mde")));
        const auto opened = openDatabaseFile(dir.filePath(QStringLiteral("Data.mde")));
        QVERIFY(!opened);
        const QString error = opened.errorText();
        QVERIFY2(error.contains(QStringLiteral("フォルダです")), qPrintable(error));
    }

    // A page whose cell pointers are garbage: the check at opening finds it before any read.
    void damagedPageIsReportedWithTheNewestBackupAndLeftAlone()
    {
        SKIP_ON_SERVER();
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        int page = 0;
        int pageSize = 0;
        {
            auto db = folder.open();
            QVERIFY(db);
            QVERIFY(takeDailyBackup(*db, QDate(2026, 3, 1)));
            QVERIFY(takeDailyBackup(*db, QDate(2026, 3, 2)));
            page = scalar(*db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '表示物質'")).toInt();
            pageSize = scalar(*db, QStringLiteral("PRAGMA page_size")).toInt();
        }
        QFile file(folder.databasePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(qint64(page - 1) * pageSize + 12));
        file.write(QByteArray(8, '\xff'));
        file.close();
        const QByteArray damaged = fileBytes(folder.databasePath());

        const auto opened = openDatabaseFile(folder.databasePath());
        QVERIFY(!opened);
        const QString error = opened.errorText();
        QVERIFY2(error.contains(QStringLiteral("壊れています")), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(folder.databasePath())), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Data-2026-03-02.mde")), qPrintable(error));
        QCOMPARE(fileBytes(folder.databasePath()), damaged);
    }

    // Another program holds the file for writing longer than the wait at opening.
    void lockedFileIsExplainedInJapanese()
    {
        SKIP_ON_SERVER();
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(folder.databasePath());
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            const auto opened = openDatabaseFile(folder.databasePath());
            QVERIFY(!opened);
            const QString error = opened.errorText();
            QVERIFY2(error.contains(QStringLiteral("ほかのプログラムが使用中")), qPrintable(error));
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }

    // Every known cause of the engine is told in Japanese; the engine's own text follows on
    // a line of its own, marked 詳細, and nowhere else.
    void engineFailuresAreToldInJapanese_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("said");
        QTest::newRow("busy") << 5 << "database is locked Unable to execute statement"
                              << QStringLiteral("ほかのプログラムが使用中");
        QTest::newRow("locked") << 6 << "database table is locked" << QStringLiteral("ほかのプログラムが使用中");
        QTest::newRow("read-only") << 8 << "attempt to write a readonly database" << QStringLiteral("読み取り専用");
        QTest::newRow("read-only folder")
            << 1544 << "attempt to write a readonly database" << QStringLiteral("フォルダが読み取り専用");
        QTest::newRow("I/O error") << 10 << "disk I/O error" << QStringLiteral("読み書きに失敗");
        QTest::newRow("I/O error writing") << 778 << "disk I/O error" << QStringLiteral("読み書きに失敗");
        QTest::newRow("disk full") << 13 << "database or disk is full" << QStringLiteral("ディスクがいっぱい");
        QTest::newRow("no journal") << 14 << "unable to open database file"
                                    << QStringLiteral("フォルダに書き込めません");
        QTest::newRow("damaged") << 11 << "database disk image is malformed" << QStringLiteral("壊れています");
        QTest::newRow("not a database") << 26 << "file is not a database" << QStringLiteral("壊れています");
        QTest::newRow("no permission") << 3 << "access permission denied" << QStringLiteral("権限がありません");
        QTest::newRow("no memory") << 7 << "out of memory" << QStringLiteral("メモリが足りません");
        QTest::newRow("too big") << 18 << "string or blob too big" << QStringLiteral("大きすぎて");
    }
    void engineFailuresAreToldInJapanese()
    {
        QFETCH(int, code);
        QFETCH(QString, engineText);
        QFETCH(QString, said);
        const QString message =
            sqlFailure(QSqlError(QString(), engineText, QSqlError::StatementError, QString::number(code))).text();
        QVERIFY2(message.startsWith(said) || message.section(QLatin1Char('\n'), 0, 0).contains(said),
                 qPrintable(message));
        QVERIFY2(onlyOnTheDetailLine(message, engineText), qPrintable(message));
    }

    // What --database and corvane.ini's Uri accept; a password is never taken, nor repeated.
    void serverAddresses_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("host"); // as libpq takes it; empty: refused
        QTest::addColumn<QString>("described");
        QTest::addColumn<QString>("sslMode");
        QTest::newRow("IPv6") << "postgresql://corvane@[::1]:5433/db"
                              << "::1"
                              << "[::1]:5433/db" << QString();
        QTest::newRow("IPv6, default port") << "postgresql://corvane@[fe80::1]/db"
                                            << "fe80::1"
                                            << "[fe80::1]:5432/db" << QString();
        QTest::newRow("TLS required") << "postgresql://corvane@db.example:5432/db?sslmode=require"
                                      << "db.example"
                                      << "db.example:5432/db"
                                      << "require";
        QTest::newRow("socket folder") << "postgresql://corvane@%2Fvar%2Frun%2Fpostgresql/db"
                                       << "/var/run/postgresql"
                                       << "/var/run/postgresql:5432/db" << QString();
        QTest::newRow("unknown TLS mode")
            << "postgresql://db.example/db?sslmode=always" << QString() << QString() << QString();
        QTest::newRow("password in the URI")
            << "postgresql://corvane:s3cret@db.example/db" << QString() << QString() << QString();
        QTest::newRow("password as a parameter")
            << "postgresql://db.example/db?password=s3cret" << QString() << QString() << QString();
        QTest::newRow("not a URI, with a password")
            << "corvane:s3cret@db.example/db" << QString() << QString() << QString();
        QTest::newRow("libpq's key words")
            << "host=db.example user=corvane password=s3cret" << QString() << QString() << QString();
    }
    void serverAddresses()
    {
        QFETCH(QString, uri);
        QFETCH(QString, host);
        QFETCH(QString, described);
        QFETCH(QString, sslMode);
        const auto address = parseServerUri(uri);
        QCOMPARE(address.ok(), !host.isEmpty());
        if (!address) {
            const QString error = address.errorText();
            QVERIFY2(!error.contains(QStringLiteral("s3cret")), qPrintable(error));
            QVERIFY(error.startsWith(QStringLiteral("データベースの URI が正しくありません")));
            return;
        }
        QCOMPARE(address->host, host);
        QCOMPARE(address->describe(), described);
        QCOMPARE(address->sslMode, sslMode);
        QCOMPARE(parseServerUri(address->uri()).value(), *address); // written back as it was read
    }

    void dailyBackupIsTakenOnceADayAndPrunedTo14()
    {
        SKIP_ON_SERVER();
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        auto db = folder.open();
        QVERIFY(db);
        execOrFail(*db, QStringLiteral("INSERT INTO 製品情報 (ID, 製品名) VALUES (1, '朝')"));
        const QDate first(2026, 1, 25);
        QVERIFY(takeDailyBackup(*db, first));
        const QString backups = backupFolder(db->path());
        const QString morning = QDir(backups).filePath(QStringLiteral("Data-2026-01-25.mde"));
        const auto storedName = [](const QString &path) {
            const auto copy = openDatabaseFile(path);
            return copy ? scalar(**copy, QStringLiteral("SELECT 製品名 FROM 製品情報 WHERE ID = 1")).toString()
                        : copy.errorText();
        };
        QCOMPARE(storedName(morning), QStringLiteral("朝"));
        // Later the same day nothing is copied: the morning's copy stays as it was.
        execOrFail(*db, QStringLiteral("UPDATE 製品情報 SET 製品名 = '夜'"));
        QVERIFY(takeDailyBackup(*db, first));
        QCOMPARE(storedName(morning), QStringLiteral("朝"));

        // One start while the clock read a date years ahead: that copy must not stay the newest.
        QVERIFY(takeDailyBackup(*db, QDate(2099, 1, 1)));
        for (int day = 1; day < 20; ++day)
            QVERIFY(takeDailyBackup(*db, first.addDays(day)));
        QStringList expected;
        for (int day = 19; day >= 6; --day)
            expected << QStringLiteral("Data-%1.mde").arg(first.addDays(day).toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(QDir(backups).entryList(QDir::Files, QDir::Name | QDir::Reversed), expected);
        QCOMPARE(newestBackup(db->path(), first.addDays(19)), QDir(backups).filePath(expected.first()));
        QCOMPARE(storedName(newestBackup(db->path())), QStringLiteral("夜"));
    }

    void backupThatCannotBeMadeIsReportedAndChangesNothing()
    {
        SKIP_ON_SERVER();
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        auto db = folder.open();
        QVERIFY(db);
        writeBytes(backupFolder(db->path()), "a file where the folder would be");
        const QByteArray before = fileBytes(db->path());
        const Outcome result = takeDailyBackup(*db, QDate(2026, 1, 1));
        QVERIFY(!result);
        QVERIFY2(result.errorText().contains(QStringLiteral("バックアップを作成できませんでした")),
                 qPrintable(result.errorText()));
        QCOMPARE(fileBytes(db->path()), before);
        QCOMPARE(fileBytes(backupFolder(db->path())), QByteArray("a file where the folder would be"));
    }

    void registrationGivesHighestPlusOne()
    {
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        auto db = folder.open();
        QVERIFY(db);
        QCOMPARE(*catalogue::registerProduct(*db, QStringLiteral("a")), 1);
        execOrFail(*db, QStringLiteral("INSERT INTO 製品情報 (ID, 製品名) VALUES (2, 'b'), (7, 'c')"));
        QCOMPARE(*catalogue::registerProduct(*db, QStringLiteral("d")), 8);
        QVERIFY(catalogue::deleteProductWithEntries(*db, 8));
        QCOMPARE(*catalogue::registerProduct(*db, QStringLiteral("e")), 8);
        QCOMPARE(catalogue::productById(*db, 8)->nameText(), QStringLiteral("e"));
        QVERIFY(!catalogue::productById(*db, 8)->itemType);
    }

    void entriesAreWrittenTwelveToARow()
    {
        ProgramFolder folder;
        auto db = folder.open();
        QVERIFY(db);
        const int id = **catalogue::registerProduct(*db, QStringLiteral("p"));
        std::vector<int> numbers;
        for (int i = 1; i <= 13; ++i)
            numbers.push_back(i * 3);
        catalogue::addEntries(*db, id, numbers);
        const auto rows = catalogue::productWithEntries(*db, id)->entries;
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].blockNo, 1);
        QCOMPARE(rows[0].itemId[11], 36);
        QCOMPARE(rows[1].blockNo, 2);
        QCOMPARE(rows[1].itemId[0], 39);
        QVERIFY(!rows[1].itemId[1] && !rows[1].itemId[11]);

        // A product without entries is found, with none.
        const int empty = **catalogue::registerProduct(*db, QStringLiteral("q"));
        const auto one = catalogue::productWithEntries(*db, empty);
        QVERIFY(one && one->entries.empty());
        QCOMPARE(one->product.nameText(), QStringLiteral("q"));
        QVERIFY(!catalogue::productWithEntries(*db, 999));
    }

    void targetListOfAllSubstancesCannotBeDeleted()
    {
        ProgramFolder folder;
        auto db = folder.open();
        QVERIFY(db);
        const auto before = catalogue::entries(*db, -1);
        QVERIFY(!before.empty());
        catalogue::deleteEntries(*db, -1);
        QVERIFY(catalogue::deleteProductWithEntries(*db, -1));
        catalogue::addEntries(*db, -1, {1, 2});
        const auto after = catalogue::entries(*db, -1);
        QCOMPARE(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            QCOMPARE(slotsOf(after[i]), slotsOf(before[i]));
    }

    void productRowIsUpdatedOrAdded()
    {
        ProgramFolder folder;
        auto db = folder.open();
        QVERIFY(db);
        const int id = **catalogue::registerProduct(*db, QStringLiteral("p"));
        catalogue::writeProductRow(*db, id, {QStringLiteral("p2"), {}, QStringLiteral("成分"), 1}, 3);
        auto row = catalogue::productById(*db, id);
        QCOMPARE(row->nameText(), QStringLiteral("p2"));
        QVERIFY(!row->notes);
        QCOMPARE(row->ingredientsText(), QStringLiteral("成分"));
        QCOMPARE(row->itemType.value(), 1);
        QCOMPARE(row->itemCount.value(), 3);
        catalogue::writeProductRow(*db, 40, {QStringLiteral("new"), {}, {}, 0}, 0);
        QCOMPARE(catalogue::productById(*db, 40)->nameText(), QStringLiteral("new"));
    }

    void companyRowIsCreatedOnce()
    {
        ProgramFolder folder;
        auto db = folder.open();
        QVERIFY(db);
        QVERIFY(!catalogue::company(*db));
        catalogue::createCompanyIfEmpty(*db);
        catalogue::createCompanyIfEmpty(*db);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM 会社情報")).toInt(), 1);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT id FROM 会社情報")).toInt(), 1);
        QVERIFY(catalogue::writeCompany(*db, {QStringLiteral("株式会社 例"), {}, QStringLiteral("TEL 03")}));
        const auto row = catalogue::company(*db);
        QCOMPARE(row->company, QStringLiteral("株式会社 例"));
        QVERIFY(scalar(*db, QStringLiteral("SELECT 住所 FROM 会社情報")).isNull());
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM 会社情報")).toInt(), 1);
    }

    void engineErrorsAreThrownWithTheEngineText()
    {
        ProgramFolder folder;
        auto db = folder.open();
        QVERIFY(db);
        execOrFail(*db, QStringLiteral("DROP TABLE ProductItemEntry"));
        try {
            catalogue::entries(*db, 1);
            QFAIL("no error thrown");
        } catch (const DbError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("ProductItemEntry"), Qt::CaseInsensitive),
                     error.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
