// The materials catalogue and the design's look-ups on it: the matching
// rules, the starter catalogue, the choice of the catalogue, and catalogues
// that cannot be used. CTest runs this program twice: on a SQLite file and on
// a PostgreSQL server (see apoyo/materiales_prueba.h).

#include "apoyo/materiales_prueba.h"
#include "apoyo/pantalla_prueba.h"
#include "apoyo/proceso.h"
#include "apoyo/proxy_prueba.h"
#include "codigo_dcs.h"
#include "dialecto_sql.h"
#include "espesor_minimo.h"
#include "esquema_materiales.h"
#include "motor.h"

#include <QDir>
#include <QtTest>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// Makes the store of a test case unusable in some way and returns where the
// program is to find the catalogue.
using Estropear = std::function<UbicacionCatalogo(CatalogoPrueba&)>;

Estropear ConBytes(const QByteArray& bytes)
{
    return [bytes](CatalogoPrueba& c) {
        if (!Poner(c.archivo(), bytes))
            qFatal("no se pudo escribir el archivo de prueba");
        return c.ubicacion();
    };
}

Estropear EnDireccion(const QString& direccion)
{
    return [direccion](CatalogoPrueba&) { return UbicacionCatalogo::DeTexto(direccion, "/", "prueba"); };
}

// Puts something other than a file where the catalogue file should be.
Estropear EnSuLugar(void (*poner)(const char* archivo))
{
    return [poner](CatalogoPrueba& c) {
        poner(QFile::encodeName(c.archivo()).constData());
        return c.ubicacion();
    };
}

} // namespace

class TestCatalogo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { almacen_prueba::Preparar(); }
    void cleanupTestCase() { almacen_prueba::Terminar(); }

    // Each catalogue holds exactly the names listed, with Ids 1, 2, ... in
    // that order; "#" looks up an Id; "" is no record found.
    void buscar_data()
    {
        QTest::addColumn<QList<RegistroPrueba>>("registros");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("hallado");
        const auto fila = [](const char* caso, const QStringList& nombres, const QString& texto,
                             const QString& hallado) { QTest::newRow(caso) << Nombres(nombres) << texto << hallado; };
        const QString largo(255, u'a');
        fila("parte del nombre", {"CR-39", "Policarb"}, "carb", "Policarb");
        fila("mayusculas y acentuadas: óptico halla ÓPTICO", {"OPTICO", "Vidrio ÓPTICO"}, "óptico", "Vidrio ÓPTICO");
        fila("el primero por Id, no el mas parecido", {"ABC Plus", "ABC", "ABC Extra"}, "ABC", "ABC Plus");
        fila("apostrofo literal", {"OBrien", "O'Brien"}, "O'Brien", "O'Brien");
        fila("% y _ literales", {"Org-1 100", "Org_1 100%"}, "g_1 100%", "Org_1 100%");
        fila("* ? # [ literales", {"ABC ABC A1C 1", "A*C A?C A#C [1]"}, "A*C A?C A#C [1]", "A*C A?C A#C [1]");
        // A long text is matched whole, not cut short to keep the search
        // quick: the name that differs only in its last letter is passed over.
        fila("255 letras entre casi iguales", {largo.chopped(1) + "b", largo}, largo.toUpper(), largo);
        fila("256 letras: nada", {largo}, largo + "a", "");
        // The Id is matched on its decimal digits.
        QTest::newRow("Id 5 borrado: 15 antes que 50")
            << QList<RegistroPrueba>{{1, "Uno"}, {4, "Cuatro"}, {15, "Quince"}, {50, "Cincuenta"}} << "#5"
            << "Quince";
    }
    void buscar()
    {
        QFETCH(QList<RegistroPrueba>, registros);
        QFETCH(QString, texto);
        QFETCH(QString, hallado);
        CatalogoPrueba c;
        QVERIFY(c.Escribir(registros));
        BaseMateriales base(c.ubicacion());
        QVERIFY(!base.Preparar());
        CatalogoSql catalogo(base);
        const std::optional<Material> m = texto.startsWith('#') ? catalogo.BuscarPorId(texto.mid(1).toStdString())
                                                                : catalogo.BuscarPorNombre(texto.toStdString());
        QCOMPARE(m ? QString::fromStdString(m->producto) : QString(), hallado);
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
            const std::optional<Material> trivex = CatalogoSql(base).BuscarPorNombre("trivex");
            QVERIFY(trivex && trivex->organico && !trivex->mineral && trivex->indice == 1.532);
        }
        QVERIFY(c.Escribir(Nombres({"Propio"})));
        const QByteArray antes = c.Volcado();
        QVERIFY(BaseMateriales(c.ubicacion()).Abrir(dlg));
        QVERIFY(dlg.cajas.empty());
        QCOMPARE(c.Volcado(), antes);
        QCOMPARE(QDir(c.dir.path()).entryList(QDir::Files), c.servidor ? QStringList{} : QStringList{"materiales.mdb"});
    }

    // A catalogue made by the release before gains the tables of minimum
    // centre thicknesses and of exchange classes, with the starter values for
    // the materials named as in the starter files (1.5 mm and no class for
    // the others), and stays what that
    // release checks: a sound store whose materials table has its nine
    // fields. Until then (a store the program may not write) the starter
    // values are read by name; a value the laboratory saves outlasts the
    // next start.
    void espesoresMinimos()
    {
        CatalogoPrueba c;
        QVERIFY(c.Ejecutar({{EsquemaMateriales(c.servidor ? DialectoPostgresql() : DialectoSqlite())}}) &&
                c.Ejecutar(Registros(Nombres({"CR-39", "Trivex", "Propio"}), c.servidor)));
        const auto conConexion = [&](auto trabajo) {
            return almacen_prueba::ConConexion(c.servidor, c.servidor ? almacen_prueba::BaseDelPrograma() : c.archivo(),
                                               [&](QSqlDatabase& bd) { return bd.open() && trabajo(bd); });
        };
        // The whole catalogue's values in one read are each material's.
        const std::vector<std::pair<long long, QString>> productos{{1, "CR-39"}, {2, "Trivex"}, {3, "Propio"}};
        const auto todos = [&](std::map<long long, double> espesores, std::map<long long, int> codigos) {
            return [=, &productos](QSqlDatabase& bd) {
                return EspesoresMinimos(bd, productos) == espesores && CodigosDcs(bd, productos) == codigos;
            };
        };
        QVERIFY(conConexion([](QSqlDatabase& bd) {
            return EspesorMinimoDe(bd, 1) == 2.0 && CodigoDcsDe(bd, 2) == 6 &&
                   !bd.tables().contains("Tabla_EspesorMinimo") && !bd.tables().contains("Tabla_CodigoDCS");
        }));
        QVERIFY(conConexion(todos({{1, 2.0}, {2, 1.0}}, {{1, 1}, {2, 6}})));

        BaseMateriales base(c.ubicacion());
        QVERIFY(!base.Preparar());
        QCOMPARE((QList<double>{EspesorMinimoDe(base, 1), EspesorMinimoDe(base, 2), EspesorMinimoDe(base, 3)}),
                 (QList<double>{2.0, 1.0, 1.5}));
        QCOMPARE((QList<std::optional<int>>{CodigoDcsDe(base, 1), CodigoDcsDe(base, 2), CodigoDcsDe(base, 3)}),
                 (QList<std::optional<int>>{1, 6, std::nullopt}));
        QVERIFY(conConexion([](QSqlDatabase& bd) {
            QSqlQuery q(bd);
            const bool sana = bd.driverName() != "QSQLITE" ||
                              (q.exec("PRAGMA quick_check") && q.next() && q.value(0).toString() == "ok");
            return sana && bd.tables().contains("Tabla_EspesorMinimo") &&
                   CamposFaltantes(bd.record(TablaCitada(bd))).isEmpty() && GuardarEspesorMinimo(bd, 3, 1.8) &&
                   GuardarCodigoDcs(bd, 3, 5) && GuardarCodigoDcs(bd, 2, std::nullopt);
        }));
        QVERIFY(!BaseMateriales(c.ubicacion()).Preparar());
        QCOMPARE(EspesorMinimoDe(base, 3), 1.8);
        QVERIFY(CodigoDcsDe(base, 3) == 5 && !CodigoDcsDe(base, 2));
        QVERIFY(conConexion(todos({{1, 2.0}, {2, 1.0}, {3, 1.8}}, {{1, 1}, {3, 5}})));
    }

    // Each store has its own ways of being unusable: a damaged table is
    // "dañada", anything else "no disponible"; the message says why in
    // these words, and names the file.
    void catalogoNoUtilizable_data()
    {
        QTest::addColumn<Estropear>("estropear");
        QTest::addColumn<bool>("danada");
        QTest::addColumn<QStringList>("palabras");
        const auto fila = [](const char* caso, const Estropear& estropear, bool danada, const QStringList& palabras) {
            QTest::newRow(caso) << estropear << danada << palabras;
        };
        const Estropear sinUnCampo = [](CatalogoPrueba& c) {
            c.Ejecutar({{"CREATE TABLE \"Tabla_Materiales\" (\"Id\" INTEGER PRIMARY KEY, producto TEXT)"},
                        {"INSERT INTO \"Tabla_Materiales\" VALUES (1, 'CR-39')"}});
            return c.ubicacion();
        };
        if (almacen_prueba::EsServidor()) {
            const QString base = almacen_prueba::BaseDelPrograma();
            fila("tabla sin un campo", sinUnCampo, true, {base, "le falta"});
            fila("servidor que no responde", EnDireccion("postgresql://127.0.0.1:1/" + base), false,
                 {"127.0.0.1:1", base, "no responde"});
            fila("servidor que no contesta: 5 segundos",
                 EnDireccion(QString("postgresql://127.0.0.1:%1/mudo").arg(PuertoMudo())), false,
                 {"mudo", "no respondió en 5 segundos"});
            fila("contraseña rechazada", EnDireccion("postgresql://postgres:equivocada@/" + base), false,
                 {base, "rechazó al usuario postgres"});
            return;
        }
        // Enough records to fill many pages, so that the header, the schema
        // and the table's first pages survive a page lost in the middle.
        CatalogoPrueba grande;
        QVERIFY(grande.Escribir(Nombres(QStringList(2000, "Material"))));
        QByteArray pagina = grande.Volcado();
        pagina.replace(pagina.size() / 2, 4096, QByteArray(4096, 0));
        fila("texto", ConBytes("producto;indice\nCR-39;1.498\n"), true, {"dañado"});
        fila("tabla sin un campo", sinUnCampo, true, {"Tabla_Materiales"});
        fila("pagina del medio en ceros", ConBytes(pagina), true, {"dañado"});
        fila("una carpeta en su lugar", EnSuLugar([](const char* a) { mkdir(a, 0755); }), false, {"una carpeta"});
        fila("una FIFO en su lugar, sin esperar", EnSuLugar([](const char* a) { mkfifo(a, 0644); }), false, {"FIFO"});
        fila("un enlace roto en su lugar", EnSuLugar([](const char* a) { QFile::link("/no-esta", a); }), false,
             {"enlace simbólico"});
        // Another folder's catalogue would take every save meant for this one.
        fila("un enlace a otro catálogo en su lugar", EnSuLugar([](const char* a) {
                 static QTemporaryDir otra;
                 BaseMateriales(otra.filePath("materiales.mdb").toStdString()).Preparar();
                 QFile::link(otra.filePath("materiales.mdb"), a);
             }),
             false, {"enlace simbólico", "--catalogo"});
    }
    // One message, never with the password; an empty table; no other
    // catalogue in its place; the store left exactly as it was.
    void catalogoNoUtilizable()
    {
        QFETCH(Estropear, estropear);
        QFETCH(bool, danada);
        QFETCH(QStringList, palabras);
        CatalogoPrueba c;
        const UbicacionCatalogo ubicacion = estropear(c);
        // A FIFO would block whoever reads it, and a folder has no bytes.
        const bool comun = c.servidor || QFileInfo(c.archivo()).isFile();
        const QByteArray antes = comun ? c.Volcado() : QByteArray();
        const auto archivos = [&] { return QDir(c.dir.path()).entryList(QDir::AllEntries | QDir::System); };
        const QStringList habia = archivos();

        BaseMateriales base(ubicacion);
        DialogosPrueba dlg;
        QVERIFY(!base.Abrir(dlg));
        QCOMPARE(dlg.titulos(), std::vector<std::string>{danada ? "Base de Datos de Materiales dañada"
                                                                : "Base de Datos de Materiales no disponible"});
        const QString texto = QString::fromStdString(dlg.cajas[0].texto);
        for (const QString& p : palabras + QStringList{c.servidor ? "" : QDir::toNativeSeparators(c.archivo())})
            QVERIFY2(texto.contains(p), qPrintable(texto));
        QVERIFY2(!texto.contains("equivocada"), qPrintable(texto));
        QVERIFY(Productos(base).isEmpty());
        QCOMPARE(comun ? c.Volcado() : QByteArray(), antes);
        QCOMPARE(archivos(), habia);
    }

    // What a start killed while it created the catalogue left beside it is
    // removed at the next start: its temporary file and that file's journal,
    // never a file another start holds while it creates one.
    void restosDeCreacion()
    {
        if (almacen_prueba::EsServidor())
            QSKIP("sólo con el catálogo en un archivo");
        CatalogoPrueba c;
        const QStringList ajenos{"materiales.mdb.bak", "materiales.mdb.Qq11Ww", "otro.mdb.Ab12Cd"};
        for (const QString& n : ajenos + QStringList{"materiales.mdb.Ab12Cd", "materiales.mdb.Zz99Yy-journal"})
            QVERIFY(std::ofstream(QFile::encodeName(c.dir.filePath(n)).toStdString()) << "SQLite format 3");
        QFile creando(c.dir.filePath("materiales.mdb.Qq11Ww"));
        QVERIFY(creando.open(QIODevice::ReadOnly) && ::flock(creando.handle(), LOCK_EX) == 0);
        QVERIFY(!BaseMateriales(c.ubicacion()).Preparar());
        QCOMPARE(QDir(c.dir.path()).entryList(QDir::Files), QStringList{"materiales.mdb"} + ajenos);
    }

    // The server goes away, or stops answering, between two calculations:
    // the second says the server cannot be reached, within the limit, and
    // keeps the first material whole; once the server is back, the next
    // calculation reconnects.
    void servidorPerdido()
    {
        if (!almacen_prueba::EsServidor())
            QSKIP("sólo con el catálogo en un servidor");
        qputenv("VANTORA_PLAZO_SERVIDOR", "2");
        for (const auto& [modo, motivo] : {std::pair{ProxyPrueba::Modo::Caido, "el servidor no responde"},
                                           {ProxyPrueba::Modo::Mudo, "el servidor no respondió en 2 segundos"}}) {
            CatalogoPrueba c;
            QVERIFY(c.Escribir({{1, "Trivex", 1.532, 1.11}, {2, "Resina 1.67", 1.67, 1.35}}));
            ProxyPrueba proxy;
            BaseMateriales base(
                UbicacionCatalogo::DeTexto(proxy.direccion(almacen_prueba::BaseDelPrograma()), "/", "prueba"));
            QVERIFY(!base.Preparar());
            CatalogoSql catalogo(base);
            EstadoDiseno e;
            PantallaPrueba frm, graficos;
            DialogosPrueba dlg;
            Motor motor(e, frm, graficos, dlg, catalogo);
            e.PoderVertice = 4;
            e.DiametroInicial = 60;
            e.EspesorBorde = 1;
            e.CurvaBase = 6;
            frm.textos["Tx_BaseCrown"] = "6";
            const auto calcular = [&](const char* material) {
                frm.textos["Combo_Materiales"] = material;
                return motor.CalcularCompleto();
            };
            QVERIFY(calcular("Trivex"));
            proxy.poner(modo);
            QVERIFY(!calcular("Resina 1.67"));
            QVERIFY(e.NombreMaterial == "Trivex" && e.IndiceMaterial == 1.532);
            QCOMPARE(dlg.titulos(), std::vector<std::string>{"Base de Datos de Materiales inaccesible"});
            const QString texto = QString::fromStdString(dlg.cajas[0].texto);
            QVERIFY2(texto.contains("no se puede llegar al servidor") && texto.contains(motivo), qPrintable(texto));
            proxy.poner(ProxyPrueba::Modo::Relevar);
            QVERIFY(calcular("Resina 1.67"));
            QCOMPARE(e.IndiceMaterial.valor(), 1.67);
        }
    }

    // A password is masked whole, however it is written: to the next "&" or
    // the end, a quoted one to its closing quote.
    void sinContrasena()
    {
        for (const auto& [texto, limpio] :
             {std::pair{"password=abc#S3cret", "password=***"},
              {"host=lab password=S3c;ret", "host=lab password=***"},
              {"password=abc def", "password=***"},
              {"postgresql://lab/v?password=S3cret&sslmode=require", "postgresql://lab/v?password=***&sslmode=require"},
              {"password='a \\' b' dbname=v", "password=*** dbname=v"},
              {"postgresql://optica:S3c;r et@lab/v", "postgresql://optica:***@lab/v"}})
            QCOMPARE(SinContrasena(texto), QString(limpio));
    }

    // Which catalogue a run uses: the option, then VANTORA_CATALOGO, then
    // vantora.ini of the data folder, then its materiales.mdb. "-" is a
    // source not given; the chosen one reads "archivo" and the file, the
    // server's user|password|host|port|base, or "error".
    void eleccion_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("entorno");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("elegido");
        const auto fila = [](const char* caso, const QString& opcion, const QString& entorno, const QString& ini,
                             const QString& elegido) { QTest::newRow(caso) << opcion << entorno << ini << elegido; };
        const QString lab = "catalogo=postgresql://lab/vantora";
        fila("nada: materiales.mdb", "-", "-", "-", "archivo materiales.mdb");
        fila("vantora.ini, entre comillas", "-", "-", "catalogo=\"postgresql://lab/vantora\"", "||lab|-1|vantora");
        fila("VANTORA_CATALOGO antes que vantora.ini", "-", "postgresql://otro/x", lab, "||otro|-1|x");
        fila("--catalogo antes que todo", "propio.mdb", "postgresql://otro/x", lab, "archivo propio.mdb");
        fila("partes escapadas", "postgres://u%40lab:secreta%2F1@[::1]:5433/base%20uno", "-", "-",
             "u@lab|secreta/1|::1|5433|base uno");
        fila("otro esquema: error", "mysql://optica:secreta@lab/vantora", "-", "-", "error");
        fila("puerto que no es un numero: error", "postgresql://optica:secreta@lab:cinco/vantora", "-", "-", "error");
        fila("coma sin comillas en vantora.ini: error", "-", "-", "catalogo=postgresql://a,b/c", "error");
        // However a password is written, no message repeats it.
        fila("contraseña en la consulta: error", "postgresql://lab/vantora?password=secreta", "-", "-", "error");
        fila("postgresql:/ mal escrito: error", "-", "postgresql:/optica:secreta@lab/vantora", "-", "error");
        fila("postgresql// mal escrito: error", "-", "-", "catalogo=\"postgresql//optica:secreta@lab/v\"", "error");
        fila("sin esquema: un archivo", "optica:secreta@lab", "-", "-", "archivo optica:secreta@lab");
    }
    void eleccion()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, entorno);
        QFETCH(QString, ini);
        QFETCH(QString, elegido);
        QTemporaryDir carpeta;
        QVERIFY(ini == "-" || Poner(carpeta.filePath("vantora.ini"), ini.toUtf8() + "\n"));
        qputenv("VANTORA_CATALOGO", entorno == "-" ? QByteArray() : entorno.toUtf8());
        const std::filesystem::path dir = carpeta.path().toStdString();
        const UbicacionCatalogo u =
            ElegirCatalogo(opcion == "-" ? std::nullopt : std::optional<QString>(opcion), dir, dir / "materiales.mdb");
        const QString hallado =
            !u.error().isEmpty() ? "error"
            : u.esServidor()
                ? QStringList{u.usuario(), u.contrasena(), u.servidor(), QString::number(u.puerto()), u.base()}.join(
                      '|')
                : "archivo " + QDir(carpeta.path()).relativeFilePath(u.archivo());
        QCOMPARE(hallado, elegido);
        // The password is never repeated, not even in a message about a mistake.
        QVERIFY2(!u.error().contains("secreta") && u.Descripcion().find("secreta") == std::string::npos,
                 qPrintable(u.error()));
    }
};

QTEST_GUILESS_MAIN(TestCatalogo)
#include "test_catalogo.moc"
