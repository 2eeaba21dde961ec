// The command-line programs and the catalogue: vantora-calc pointed at one
// by --catalogo, on a file or on a server; vantora-catalogo copying a
// bench's file into the catalogue; a password typed on the command line.
// Runs on both stores, as the other catalogue tests.

#include "apoyo/materiales_prueba.h"
#include "apoyo/proceso.h"
#include "apoyo/proxy_prueba.h"

#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestComandosCatalogo : public QObject {
    Q_OBJECT

private slots:
    // The programs run without a VANTORA_CATALOGO of the test's caller.
    void initTestCase()
    {
        qunsetenv("VANTORA_CATALOGO");
        qputenv("VANTORA_PLAZO_SERVIDOR", "2");
        // The toolkit's own lines (here its plugin loader's) never reach a
        // program's error output, which the tests read.
        qputenv("QT_DEBUG_PLUGINS", "1");
        QLoggingCategory::setFilterRules("qt.core.*.debug=false"); // the test's own plugins, quietly
        almacen_prueba::Preparar();
    }
    void cleanupTestCase() { almacen_prueba::Terminar(); }

    // vantora-calc takes the material from the catalogue --catalogo names,
    // not from the data folder's. "Propio" has CR-39's index 1.498 and
    // density 1.32, whose lens the calculator's own test works out.
    void catalogo()
    {
        CatalogoPrueba c;
        QTemporaryDir datos;
        QVERIFY(c.Escribir({{7, "Propio", 1.498, 1.32}}));
        const Salida s =
            Correr(VANTORA_CALC, {"--poder", "4", "--base", "6", "--diametro", "60", "--borde", "1", "--datos",
                                  datos.path(), "--material", "propio", "--catalogo", c.texto()});
        QCOMPARE(s.estado, 0);
        QVERIFY2(s.lineas.contains("Tx_PcurvaExt: 5.713") && s.errores.isEmpty(), qPrintable(s.errores.join('\n')));
        const Salida lente = Correr(VANTORA_LENTE, {"--esfera", "4", "--base", "6", "--diametro", "60", "--borde-min",
                                                    "1", "--material", "propio", "--catalogo", c.texto()});
        QVERIFY2(lente.estado == 0 && lente.errores.isEmpty(), qPrintable(lente.errores.join('\n')));
    }

    // A bench's file, made by hand with a table that checks nothing, with
    // gaps in its Ids, an empty Abbe number and a quote in a name, copied
    // into the test's catalogue: the same records under the same Ids, and a
    // new record after them. A catalogue that already holds materials is
    // left as it was unless --reemplazar, and so is one that refuses a
    // record (a density of 99) half-way through the copy.
    void copiar_data()
    {
        QTest::addColumn<bool>("conPropio"); // the catalogue already holds "Propio"
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<double>("densidad");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("error"); // none: copied
        const QString obrien = "O'Brien";
        const QStringList reemplazar{"--reemplazar"};
        QTest::newRow("a un catalogo vacio") << false << QStringList{} << 1.3 << obrien << "";
        QTest::newRow("a uno con materiales: nada")
            << true << QStringList{} << 1.3 << obrien << "ya tiene 1 materiales";
        QTest::newRow("a uno con materiales, --reemplazar") << true << reemplazar << 1.3 << obrien << "";
        QTest::newRow("el ultimo rechazado: nada, ni lo borrado")
            << true << reemplazar << 99.0 << obrien << "\"O'Brien\"";
        // A NUL would cut the name short on the server: refused, by name.
        QTest::newRow("un nombre con NUL: nada") << true << reemplazar << 1.3 << QString("O'Br") + QChar(0) + "ien"
                                                 << "el material 21 tiene un carácter nulo en el campo \"producto\"";
    }
    void copiar()
    {
        QFETCH(bool, conPropio);
        QFETCH(QStringList, opciones);
        QFETCH(double, densidad);
        QFETCH(QString, nombre);
        QFETCH(QString, error);
        CatalogoPrueba banco(false);
        QVERIFY(banco.Ejecutar(
            QList<QVariantList>{
                {"CREATE TABLE \"Tabla_Materiales\" (\"Id\" INTEGER PRIMARY KEY, producto, \"descripción\", "
                 "\"Provedor principal\", \"indice de refracción\", densidad, abbe, material, \"material 2\")"}} +
            Registros({{3, "CR-39", 1.498, 1.32}, {8, "Resina 1.67", 1.67, 1.37}, {21, nombre, 1.6, densidad}}, false) +
            QList<QVariantList>{{"UPDATE \"Tabla_Materiales\" SET abbe = NULL WHERE \"Id\" = 8"}}));
        CatalogoPrueba c;
        QVERIFY(c.Escribir(conPropio ? Nombres({"Propio"}) : QList<RegistroPrueba>{}));
        const Salida s = Correr(VANTORA_CATALOGO, QStringList{"--copiar", banco.archivo(), c.texto()} + opciones);
        QCOMPARE(s.estado, error.isEmpty() ? 0 : 1);
        QVERIFY2(error.isEmpty() ? s.errores.isEmpty() : s.UnError("vantora-catalogo", error),
                 qPrintable(s.errores.join('\n')));
        BaseMateriales base(c.ubicacion());
        QVERIFY(!base.Preparar());
        QCOMPARE(Productos(base),
                 (error.isEmpty() ? QStringList{"CR-39", "Resina 1.67", "O'Brien"} : QStringList{"Propio"}));
        CatalogoSql catalogo(base);
        if (!error.isEmpty())
            return;
        const std::optional<Material> resina = catalogo.BuscarPorId("8");
        QVERIFY(resina && resina->producto == "Resina 1.67" && resina->organico && !resina->mineral);
        QVERIFY(resina->indice == 1.67 && resina->densidad == 1.37 && resina->abbe == 0.0);
        QCOMPARE(catalogo.BuscarPorNombre("o'brien")->Id, 21);
        // A record added afterwards takes an Id above every one copied.
        QVERIFY(c.Ejecutar({{"INSERT INTO \"Tabla_Materiales\" (producto, \"descripción\", \"indice de "
                             "refracción\", densidad) VALUES ('Nuevo', 'Nuevo', 1.5, 1.2)"}}));
        QVERIFY(catalogo.BuscarPorNombre("Nuevo")->Id > 21);
    }

    // A server that takes the login and then stops answering, from the
    // start or at the first record written: the copy gives up within its
    // limit, says why, and leaves the destination as it was.
    void copiarServidorMudo()
    {
        if (!almacen_prueba::EsServidor())
            QSKIP("sólo con el catálogo en un servidor");
        for (const auto& [callarAl, motivo] :
             {std::pair{"SELECT", "no respondió en 5 segundos"}, {"INSERT", "no respondió en 2 segundos"}}) {
            CatalogoPrueba banco(false), c;
            QVERIFY(banco.Escribir(Nombres({"CR-39"})) && c.Escribir({}));
            ProxyPrueba proxy;
            proxy.callarAlVer(callarAl);
            const QByteArray antes = c.Volcado();
            const Salida s = Correr(VANTORA_CATALOGO,
                                    {"--copiar", banco.archivo(), proxy.direccion(almacen_prueba::BaseDelPrograma())});
            QCOMPARE(s.estado, 1);
            QVERIFY2(s.UnError("vantora-catalogo", motivo), qPrintable(s.errores.join('\n')));
            QCOMPARE(c.Volcado(), antes);
        }
    }

    // A password typed on the command line, as "--catalogo C" or
    // "--catalogo=C", is wiped from the arguments that other users read with
    // ps, with a warning, whether or not the program uses the catalogue,
    // which it still reaches with it (here: a server that never answers).
    void contrasenaEnLaLinea_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("vantora") << VANTORA << QStringList{"--datos", "{datos}", "--catalogo={servidor}"};
        QTest::newRow("vantora-calc") << VANTORA_CALC
                                      << QStringList{"--poder", "4", "--material", "CR", "--catalogo", "{servidor}"};
        QTest::newRow("vantora-lente") << VANTORA_LENTE << QStringList{"--esfera",    "4", "--material", "CR",
                                                                       "--base",      "6", "--diametro", "60",
                                                                       "--borde-min", "1", "--catalogo", "{servidor}"};
        QTest::newRow("vantora-lente sin catálogo")
            << VANTORA_LENTE
            << QStringList{"--esfera",   "4",  "--indice",    "1.5", "--densidad", "1.3",       "--base", "6",
                           "--diametro", "60", "--borde-min", "1",   "--catalogo", "{servidor}"};
        QTest::newRow("vantora-trabajo") << VANTORA_TRABAJO << QStringList{"--lista", "--catalogo={servidor}"};
        QTest::newRow("vantora-catalogo") << VANTORA_CATALOGO << QStringList{"--copiar", "{archivo}", "{servidor}"};
    }
    void contrasenaEnLaLinea()
    {
        if (almacen_prueba::EsServidor())
            QSKIP("no usa el servidor de prueba");
        QFETCH(QString, programa);
        QFETCH(QStringList, argumentos);
        argumentos.replaceInStrings("{servidor}",
                                    QString("postgresql://optica:secreta@127.0.0.1:%1/v").arg(PuertoMudo()));
        CatalogoPrueba banco;
        QVERIFY(banco.Escribir(Nombres({"CR-39"})));
        argumentos.replaceInStrings("{archivo}", banco.archivo()).replaceInStrings("{datos}", banco.dir.path());
        // The output is a pipe already full: a program that needs no server
        // waits on its first line, and can be looked at meanwhile.
        const QByteArray tubo = QFile::encodeName(banco.dir.filePath("salida"));
        QVERIFY(::mkfifo(tubo, 0600) == 0);
        const int lector = ::open(tubo, O_RDONLY | O_NONBLOCK), lleno = ::open(tubo, O_WRONLY | O_NONBLOCK);
        while (::write(lleno, QByteArray(4096, 'x').constData(), 4096) > 0) {}
        QProcess p;
        p.setStandardOutputFile(QFile::decodeName(tubo));
        p.setReadChannel(QProcess::StandardError);
        p.start(programa, argumentos);
        QVERIFY(p.waitForStarted());
        QByteArray errores;
        while (!errores.contains("pgpass") && p.waitForReadyRead(4000))
            errores += p.readAllStandardError();
        QFile linea(QString("/proc/%1/cmdline").arg(p.processId()));
        QVERIFY(linea.open(QIODevice::ReadOnly));
        const QByteArray vista = linea.readAll();
        p.kill();
        p.waitForFinished();
        ::close(lector);
        ::close(lleno);
        QVERIFY2(errores.contains("~/.pgpass"), errores.constData());
        QVERIFY2(vista.contains("optica:***@") && !vista.contains("secreta"), vista.constData());
    }
};

QTEST_GUILESS_MAIN(TestComandosCatalogo)
#include "test_comandos_catalogo.moc"
