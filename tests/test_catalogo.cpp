// The materials catalogue and the design's look-ups on it: the matching
// rules, the starter catalogue, the choice of the catalogue, and catalogues
// that cannot be used. CTest runs this program twice: on a SQLite file and on
// a PostgreSQL server (see apoyo/materiales_prueba.h).

#include "apoyo/materiales_prueba.h"
#include "catalogo_sql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <functional>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes the store of a test case unusable in some way and returns where the
// program is to find the catalogue.
using Estropear = std::function<UbicacionCatalogo(CatalogoPrueba&)>;

Estropear ConBytes(const QByteArray& bytes)
{
    return [bytes](CatalogoPrueba& c) {
        QFile f(c.archivo());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("no se pudo escribir el archivo de prueba");
        return c.ubicacion();
    };
}

Estropear EnDireccion(const QString& direccion)
{
    return [direccion](CatalogoPrueba&) { return UbicacionCatalogo::DeTexto(direccion, "/", "prueba"); };
}

// Where the location points, in one line, to compare with an expected text.
QString Resumen(const UbicacionCatalogo& u, const QString& carpeta)
{
    if (!u.error().isEmpty())
        return QStringLiteral("error");
    if (!u.esServidor())
        return QStringLiteral("archivo ") + QDir(carpeta).relativeFilePath(u.archivo());
    return QStringList{u.usuario(), u.contrasena(), u.servidor(), QString::number(u.puerto()), u.base()}.join(u'|');
}

} // namespace

class TestCatalogo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { almacen_prueba::Preparar(); }
    void cleanupTestCase() { almacen_prueba::Terminar(); }

    // Each catalogue holds exactly the records listed, in table order;
    // Nombres() numbers them from 1.
    void buscar_data()
    {
        QTest::addColumn<QList<RegistroPrueba>>("registros");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("hallado");
        const QString nombre = "producto";
        const QString largo(255, u'a');
        QTest::newRow("parte del nombre") << Nombres({"CR-39", "Policarb"}) << nombre << "carb"
                                          << "Policarb";
        QTest::newRow("minusculas hallan mayusculas") << Nombres({"ABC"}) << nombre << "abc"
                                                      << "ABC";
        QTest::newRow("acentuadas: óptico halla ÓPTICO") << Nombres({"OPTICO", "Vidrio ÓPTICO"}) << nombre << "óptico"
                                                         << "Vidrio ÓPTICO";
        QTest::newRow("ABC antes que ABC Plus") << Nombres({"ABC", "ABC Plus"}) << nombre << "ABC"
                                                << "ABC";
        QTest::newRow("ABC Plus antes que ABC") << Nombres({"ABC Plus", "ABC"}) << nombre << "ABC"
                                                << "ABC Plus";
        QTest::newRow("apostrofo literal") << Nombres({"OBrien", "O'Brien"}) << nombre << "O'Brien"
                                           << "O'Brien";
        QTest::newRow("% literal") << Nombres({"Resina 100", "Resina 100%"}) << nombre << "100%"
                                   << "Resina 100%";
        QTest::newRow("_ literal") << Nombres({"Org-1", "Org_1"}) << nombre << "g_1"
                                   << "Org_1";
        QTest::newRow("* literal") << Nombres({"ABC", "A*C"}) << nombre << "A*C"
                                   << "A*C";
        QTest::newRow("? literal") << Nombres({"ABC", "A?C"}) << nombre << "A?C"
                                   << "A?C";
        QTest::newRow("# literal") << Nombres({"A1C", "A#C"}) << nombre << "A#C"
                                   << "A#C";
        QTest::newRow("[ literal") << Nombres({"Lente 1", "Lente [1]"}) << nombre << "[1]"
                                   << "Lente [1]";
        QTest::newRow("nombre no encontrado") << Nombres({"ABC", "CR-39"}) << nombre << "Trivex"
                                              << "(ninguno)";
        QTest::newRow("nombre de 255 letras") << Nombres({"Corto", largo}) << nombre << largo.toUpper() << largo;
        QTest::newRow("texto de 256 letras: nada") << Nombres({largo}) << nombre << largo + "a"
                                                   << "(ninguno)";
        // The Id is matched on its decimal digits.
        QTest::newRow("Id 5 borrado: 15 antes que 50")
            << QList<RegistroPrueba>{{1, "Uno"}, {4, "Cuatro"}, {15, "Quince"}, {50, "Cincuenta"}} << "Id"
            << "5"
            << "Quince";
        QTest::newRow("Id no encontrado") << Nombres({"A", "B"}) << "Id"
                                          << "9"
                                          << "(ninguno)";
    }
    void buscar()
    {
        QFETCH(QList<RegistroPrueba>, registros);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, hallado);
        CatalogoPrueba c;
        QVERIFY(c.Escribir(registros));
        BaseMateriales base(c.ubicacion());
        DialogosPrueba dlg;
        QVERIFY(base.Abrir(dlg));
        CatalogoSql catalogo(base);
        const std::optional<Material> m =
            campo == "Id" ? catalogo.BuscarPorId(texto.toStdString()) : catalogo.BuscarPorNombre(texto.toStdString());
        QCOMPARE(m ? QString::fromStdString(m->producto) : QString("(ninguno)"), hallado);
    }

    // The first start creates the starter catalogue without a word; a later
    // start finds it and leaves it exactly as it was, even when the user has
    // replaced every starter material with one of his own.
    void catalogoInicialUnaSolaVez()
    {
        CatalogoPrueba c;
        DialogosPrueba dlg;
        {
            BaseMateriales base(c.ubicacion());
            QVERIFY(base.Abrir(dlg));
            CatalogoSql catalogo(base);
            QCOMPARE(catalogo.Productos().size(), 11u);
            QCOMPARE(catalogo.Productos().front(), std::string("CR-39"));
            const std::optional<Material> trivex = catalogo.BuscarPorNombre("trivex");
            QVERIFY(trivex && trivex->organico && !trivex->mineral);
            QCOMPARE(trivex->indice, 1.532);
        }
        QVERIFY(c.Escribir(Nombres({"Propio"})));
        const QByteArray antes = c.Volcado();
        QVERIFY(BaseMateriales(c.ubicacion()).Abrir(dlg));
        QVERIFY(dlg.cajas.empty());
        QCOMPARE(c.Volcado(), antes);
        QCOMPARE(QDir(c.dir.path()).entryList(QDir::Files),
                 almacen_prueba::EsServidor() ? QStringList{} : QStringList{"materiales.mdb"});
    }

    // Each store has its own ways of being unusable: a damaged table is
    // "dañada", anything else "no disponible" with the reason. The words
    // must be in the message; %1 stands for the catalogue file.
    void catalogoNoUtilizable_data()
    {
        QTest::addColumn<Estropear>("estropear");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("palabras");
        const QString danada = "Base de Datos de Materiales dañada";
        const QString noDisponible = "Base de Datos de Materiales no disponible";
        const Estropear sinUnCampo = [](CatalogoPrueba& c) {
            c.Ejecutar({{"CREATE TABLE \"Tabla_Materiales\" (\"Id\" INTEGER PRIMARY KEY, producto TEXT)"},
                        {"INSERT INTO \"Tabla_Materiales\" VALUES (1, 'CR-39')"}});
            return c.ubicacion();
        };
        if (almacen_prueba::EsServidor()) {
            const QString base = almacen_prueba::BaseDelPrograma();
            QTest::newRow("tabla sin un campo") << sinUnCampo << danada << QStringList{base, "le falta"};
            QTest::newRow("servidor que no responde") << EnDireccion("postgresql://127.0.0.1:1/" + base) << noDisponible
                                                      << QStringList{"127.0.0.1:1", base, "no responde"};
            QTest::newRow("contraseña rechazada") << EnDireccion("postgresql://postgres:equivocada@/" + base)
                                                  << noDisponible << QStringList{base, "rechazó al usuario postgres"};
            QTest::newRow("base que no existe") << EnDireccion("postgresql:///vantora_no_existe") << noDisponible
                                                << QStringList{"\"vantora_no_existe\" no existe en ese servidor"};
            QVERIFY(almacen_prueba::Administrar("DROP ROLE IF EXISTS vantora_lector"));
            QVERIFY(almacen_prueba::Administrar("CREATE ROLE vantora_lector LOGIN PASSWORD 'lector'"));
            QTest::newRow("usuario que no puede crear la tabla")
                << EnDireccion("postgresql://vantora_lector:lector@/" + base) << noDisponible
                << QStringList{"vantora_lector", "no tiene permiso para crearla"};
            return;
        }
        // Enough records to fill many pages, so that the header, the schema
        // and the table's first pages survive a page lost in the middle.
        QTemporaryDir dir;
        QVERIFY(EscribirBase(dir.filePath("entera"), Nombres(QStringList(2000, "Material"))));
        const QByteArray entera = Contenido(dir.filePath("entera"));
        QTest::newRow("texto") << ConBytes("producto;indice\nCR-39;1.498\n") << danada << QStringList{"%1", "dañado"};
        QTest::newRow("archivo vacio") << ConBytes({}) << danada << QStringList{"%1", "dañado"};
        QTest::newRow("tabla sin un campo") << sinUnCampo << danada << QStringList{"%1", "Tabla_Materiales"};
        QTest::newRow("pagina del medio en ceros")
            << ConBytes(QByteArray(entera).replace(entera.size() / 2, 4096, QByteArray(4096, 0))) << danada
            << QStringList{"%1", "dañado"};
        QTest::newRow("una carpeta en su lugar") << Estropear([](CatalogoPrueba& c) {
            QDir().mkpath(c.archivo());
            return c.ubicacion();
        }) << noDisponible << QStringList{"%1", "una carpeta"};
        QTest::newRow("una FIFO en su lugar, sin esperar") << Estropear([](CatalogoPrueba& c) {
            mkfifo(QFile::encodeName(c.archivo()).constData(), 0644);
            return c.ubicacion();
        }) << noDisponible << QStringList{"%1", "FIFO"};
        QTest::newRow("un enlace roto en su lugar") << Estropear([](CatalogoPrueba& c) {
            QFile::link(c.dir.filePath("no-esta"), c.archivo());
            return c.ubicacion();
        }) << noDisponible << QStringList{"%1", "enlace simbólico"};
    }
    // One message that names the catalogue and says why; an empty table; no
    // other catalogue in its place; the store left exactly as it was.
    void catalogoNoUtilizable()
    {
        QFETCH(Estropear, estropear);
        QFETCH(QString, titulo);
        QFETCH(QStringList, palabras);
        CatalogoPrueba c;
        const UbicacionCatalogo ubicacion = estropear(c);
        // A FIFO would block whoever reads it.
        const auto volcado = [&] { return QFileInfo(c.archivo()).isDir() ? QByteArray() : c.Volcado(); };
        const bool comun = almacen_prueba::EsServidor() || QFileInfo(c.archivo()).isFile();
        const QByteArray antes = comun ? volcado() : QByteArray();
        const QStringList archivos =
            QDir(c.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        BaseMateriales base(ubicacion);
        DialogosPrueba dlg;
        QVERIFY(!base.Abrir(dlg));
        QCOMPARE(dlg.titulos(), std::vector<std::string>{titulo.toStdString()});
        const QString texto = QString::fromStdString(dlg.cajas[0].texto);
        for (const QString& p : palabras)
            QVERIFY2(texto.contains(p == "%1" ? QDir::toNativeSeparators(c.archivo()) : p), qPrintable(texto));
        QVERIFY2(!texto.contains("equivocada") && !texto.contains("lector:"), qPrintable(texto));
        QVERIFY(CatalogoSql(base).Productos().empty());
        if (comun)
            QCOMPARE(volcado(), antes);
        QCOMPARE(QDir(c.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), archivos);
    }

    // A server that takes the connection and never answers: start-up gives
    // up after 5 seconds, whatever the number of addresses tried.
    void servidorQueNoContesta()
    {
        if (!almacen_prueba::EsServidor())
            QSKIP("sólo con el catálogo en un servidor");
        const int escucha = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in direccion{};
        direccion.sin_family = AF_INET;
        direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof direccion;
        QVERIFY(bind(escucha, reinterpret_cast<sockaddr*>(&direccion), largo) == 0 && listen(escucha, 4) == 0);
        getsockname(escucha, reinterpret_cast<sockaddr*>(&direccion), &largo);
        BaseMateriales base(UbicacionCatalogo::DeTexto(
            QString("postgresql://127.0.0.1:%1/vantora").arg(ntohs(direccion.sin_port)), "/", "prueba"));
        DialogosPrueba dlg;
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(!base.Abrir(dlg));
        const qint64 ms = reloj.elapsed();
        close(escucha);
        QVERIFY2(ms >= 4900 && ms < 6500, qPrintable(QString::number(ms)));
        QVERIFY2(dlg.cajas[0].texto.find("no respondió en 5 segundos") != std::string::npos,
                 dlg.cajas[0].texto.c_str());
    }

    // A crash during "Graba Producto" leaves the file half-written beside a
    // journal; here the pair is copied while such a save stands open. The
    // next start lets SQLite roll the save back, and the catalogue is whole.
    void grabacionInterrumpida()
    {
        if (almacen_prueba::EsServidor())
            QSKIP("sólo con el catálogo en un archivo");
        QTemporaryDir dir;
        const QString original = dir.filePath("original.mdb");
        const QString copia = dir.filePath("materiales.mdb");
        QVERIFY(EscribirBase(original, Nombres({"CR-39", "Trivex"})));
        {
            QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", "a medias");
            bd.setDatabaseName(original);
            QVERIFY(bd.open());
            QSqlQuery q(bd);
            // A cache of one page spills every change into the file at once.
            QVERIFY(q.exec("PRAGMA cache_size = 1") && bd.transaction());
            QVERIFY(q.exec("DELETE FROM \"Tabla_Materiales\""));
            for (int i = 0; i < 200; ++i)
                QVERIFY(q.exec(QString("INSERT INTO \"Tabla_Materiales\" (producto, \"descripción\", "
                                       "\"indice de refracción\", densidad) VALUES ('Nuevo %1', '%2', 1.5, 1.2)")
                                   .arg(i)
                                   .arg(QString(500, u'x'))));
            QVERIFY(QFile::copy(original, copia) && QFile::copy(original + "-journal", copia + "-journal"));
            bd.rollback();
        }
        QSqlDatabase::removeDatabase("a medias");
        QVERIFY(Contenido(copia) != Contenido(original));

        BaseMateriales base(copia.toStdString());
        DialogosPrueba dlg;
        QVERIFY(base.Abrir(dlg));
        QVERIFY(dlg.cajas.empty());
        QCOMPARE(CatalogoSql(base).Productos(), (std::vector<std::string>{"CR-39", "Trivex"}));
        QVERIFY(!QFile::exists(copia + "-journal"));
    }

    // A file the user may not read is not damaged: the message says it cannot
    // be read. Root reads every file, so as root the same test runs again in
    // a child process as the user nobody.
    void archivoIlegible()
    {
        if (almacen_prueba::EsServidor())
            QSKIP("sólo con el catálogo en un archivo");
        if (geteuid() == 0) {
            QProcess hijo;
            hijo.setProgram(QCoreApplication::applicationFilePath());
            hijo.setArguments({"archivoIlegible"});
            hijo.setChildProcessModifier([] {
                if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(125);
            });
            hijo.start();
            if (!hijo.waitForFinished(60000) || hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() == 125)
                QSKIP("como root, y no se pudo correr la prueba como el usuario nobody");
            QVERIFY2(hijo.exitCode() == 0, hijo.readAllStandardOutput() + hijo.readAllStandardError());
            return;
        }
        QTemporaryDir dir;
        const QString archivo = dir.filePath("materiales.mdb");
        QVERIFY(EscribirBase(archivo, Nombres({"CR-39"})));
        QVERIFY(QFile::setPermissions(archivo, QFileDevice::Permissions()));
        BaseMateriales base(archivo.toStdString());
        DialogosPrueba dlg;
        QVERIFY(!base.Abrir(dlg));
        QCOMPARE(dlg.titulos(), std::vector<std::string>{"Base de Datos de Materiales no disponible"});
        const QString texto = QString::fromStdString(dlg.cajas[0].texto);
        QVERIFY2(texto.contains(archivo) && texto.contains("permiso de lectura"), qPrintable(texto));
    }

    // Which catalogue a run uses: the option, then VANTORA_CATALOGO, then
    // vantora.ini of the data folder, then its materiales.mdb. "-" is a
    // source not given.
    void eleccion_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("entorno");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("elegido");
        const QString lab = "postgresql://lab/vantora";
        QTest::newRow("nada: materiales.mdb") << "-"
                                              << "-"
                                              << "-"
                                              << "archivo materiales.mdb";
        QTest::newRow("vantora.ini") << "-"
                                     << "-"
                                     << "catalogo=\"" + lab + "\""
                                     << "||lab|-1|vantora";
        QTest::newRow("VANTORA_CATALOGO antes que vantora.ini") << "-"
                                                                << "postgresql://otro/x"
                                                                << "catalogo=" + lab << "||otro|-1|x";
        QTest::newRow("--catalogo antes que todo") << "propio.mdb"
                                                   << "postgresql://otro/x"
                                                   << "catalogo=" + lab << "archivo propio.mdb";
        QTest::newRow("valor vacio: no dado") << ""
                                              << ""
                                              << "catalogo="
                                              << "archivo materiales.mdb";
        QTest::newRow("direccion completa") << "postgresql://optica:secreta@lab.local:5433/vantora"
                                            << "-"
                                            << "-"
                                            << "optica|secreta|lab.local|5433|vantora";
        QTest::newRow("partes escapadas") << "postgres://u%40lab:p%40ss%2F1@[::1]/base%20uno"
                                          << "-"
                                          << "-"
                                          << "u@lab|p@ss/1|::1|-1|base uno";
        QTest::newRow("el resto de las variables PG") << "postgresql:///vantora"
                                                      << "-"
                                                      << "-"
                                                      << "|||-1|vantora";
        QTest::newRow("otro esquema: error") << "mysql://optica:secreta@lab/vantora"
                                             << "-"
                                             << "-"
                                             << "error";
        QTest::newRow("puerto que no es un numero: error") << "postgresql://optica:secreta@lab:cinco/vantora"
                                                           << "-"
                                                           << "-"
                                                           << "error";
        QTest::newRow("coma sin comillas en vantora.ini: error") << "-"
                                                                 << "-"
                                                                 << "catalogo=postgresql://a,b/c"
                                                                 << "error";
    }
    void eleccion()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, entorno);
        QFETCH(QString, ini);
        QFETCH(QString, elegido);
        QTemporaryDir carpeta;
        if (ini != "-") {
            QFile f(carpeta.filePath("vantora.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ini.toUtf8() + "\n") > 0);
        }
        const QByteArray antes = qgetenv("VANTORA_CATALOGO");
        if (entorno == "-")
            qunsetenv("VANTORA_CATALOGO");
        else
            qputenv("VANTORA_CATALOGO", entorno.toUtf8());
        const std::filesystem::path dir = carpeta.path().toStdString();
        const UbicacionCatalogo u =
            ElegirCatalogo(opcion == "-" ? std::nullopt : std::optional<QString>(opcion), dir, dir / "materiales.mdb");
        qputenv("VANTORA_CATALOGO", antes);
        QCOMPARE(Resumen(u, carpeta.path()), elegido);
        // The password is never repeated, not even in a message about a mistake.
        QVERIFY2(!u.error().contains("secreta") && u.Descripcion().find("secreta") == std::string::npos,
                 qPrintable(u.error()));
    }
};

QTEST_GUILESS_MAIN(TestCatalogo)
#include "test_catalogo.moc"
