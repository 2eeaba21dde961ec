// The command-line calculator: what a laboratory script sees on its output
// and its exit status.

#include "apoyo/proceso.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

class TestCalculadora : public QObject {
    Q_OBJECT

private slots:
    // One line per box written, in the driver's order, colours and boxes on
    // lines of their own, then the recalculation of --central. 600 mm: the
    // front sphere cuts it to 173.33 mm (52.75 thick), whose back sphere of
    // 156.958 mm allows 311 mm; at 3 mm the back face is
    // 5.736 - 5.736 / (1 - 0.003 / 1.5 * 5.736) = -1.803 D.
    void salida()
    {
        const Salida s = Correr(VANTORA_CALC, {"--poder", "4", "--base", "6", "--borde", "1", "--indice", "1.5",
                                               "--nombre", "CR39", "--diametro", "600", "--central", "3"});
        QStringList lineas = s.lineas;
        lineas.replaceInStrings(QRegularExpression("\\.: .*: "), ": "); // a box's title and the figure it offers
        QCOMPARE(lineas, (QStringList{"Text_MaterialBaseDatos: CR39", "Tx_DiametroInicial.ForeColor: 255,0,0",
                                      "Tx_DiametroInicial: 173.33", "Tx_EspesorCentral: 52.75",
                                      "MsgBox: Diámetro inconsistente y/o material incompatible: 311",
                                      "Tx_DiametroInicial: 311", "Tx_PcurvaExt: 5.736", "Tx_PcurvaInt: -3.186",
                                      "Tx_RadioIndice: -156.958", "Tx_Radio1523: -3.332", "Tx_PcurvaExt: 5.736",
                                      "Tx_PcurvaInt: -1.803", "Tx_RadioIndice: -277.361", "Tx_Radio1523: -1.886"}));
        QCOMPARE(s.estado, 0);
        QVERIFY(s.errores.isEmpty());
    }

    // A design (0), a calculation that could not start (1), a bad option or
    // a value the boxes hold the optician on (2, with the box's advice), a
    // result that is no design of its values (3); 2 and 3 say why in one
    // error line. The shell builds folder names that are not UTF-8; such a
    // name never stops a calculation that needs no file.
    void estados_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("salida"); // in a line of the output; none: no output at all
        QTest::addColumn<QString>("error"); // in the one error line; none: no error line
        QTest::addColumn<QString>("datos"); // the data folder, in the shell's words
        const auto fila = [](const char* caso, const QStringList& argumentos, int estado, const QString& salida,
                             const QString& error, const QString& datos = "\"$D\"") {
            QTest::newRow(caso) << argumentos << estado << salida << error << datos;
        };
        const auto invalido = [&](const char* caso, const QStringList& argumentos, const QString& dice) {
            fila(caso, argumentos, 2, "", dice);
        };
        const QStringList lente{"--poder", "4", "--base", "6", "--borde", "1", "--diametro", "60"};
        // CR-3 of the starter catalogue, n 1.499: 5.713 D in front.
        fila("material del catalogo", lente + QStringList{"--material", "cr-3"}, 0, "Tx_PcurvaExt: 5.713", "");
        fila("sin base que sugerir: no calcula", {"--poder", "4", "--indice", "0", "--diametro", "60"}, 1,
             "MsgBox: No es posible sugerir la Curva Base: ", "");
        const QString muestra = "MsgBox: Datos de entrada erroneos.: ";
        // The recalculation starts clean; the sample lens stays a sample.
        fila("muestra y luego --central", lente + QStringList{"--indice", "0", "--central", "3"}, 3, muestra,
             "lente de muestra");
        fila("material no encontrado", lente + QStringList{"--material", "100%"}, 3,
             "MsgBox: Material no encontrado: No se encuentra el material \"100%\"", "no se calculó ninguna lente");
        invalido("sin poder", {"--base", "6"}, "falta --poder");
        invalido("coma decimal", {"--poder", "4,5"}, "--poder: \"4,5\" no es un número");
        // Too close to zero to be told from it: taken as 0, it would design
        // a lens nobody asked for.
        const QString cercaDeCero = "0." + QString(400, '0') + "1";
        invalido("demasiado cerca de cero", {"--poder", "4", "--central", cercaDeCero},
                 "--central: \"" + cercaDeCero + "\" está fuera del rango");
        invalido("opcion desconocida", {"--poder", "4", "--color", "rojo"}, "opción desconocida: --color");
        // Named without its value, which may be a password.
        invalido("opcion desconocida con =", {"--poder", "4", "--catalgo=postgresql://u:S3cret@lab/v"},
                 "opción desconocida: --catalgo (vea --ayuda)");
        fila("valores con =", {"--poder=4", "--base=6", "--borde=1", "--diametro=60", "--indice=1.5"}, 0,
             "Tx_PcurvaExt: 5.736", "");
        invalido("falta el valor", {"--poder"}, "--poder: falta el valor");
        invalido("dos materiales", {"--poder", "4", "--material", "CR-39", "--indice", "1.5"},
                 "--material no se combina");
        // The boxes' own advice.
        invalido("poder negativo", {"--poder", "-0.25"}, "--poder: Está por calcular una lente drovena.");
        invalido("diametro cero", {"--poder", "4", "--diametro", "0"}, "--diametro: Atención: El diámetro no puede");
        invalido("central cero", {"--poder", "4", "--central", "0"}, "--central: Atención: El espesor de centro");
        invalido("material vacio", {"--poder", "4", "--material", ""}, "--material: Seleccione un material");
        // A negative size, which the boxes let through but no lens has.
        invalido("borde negativo", {"--poder", "4", "--borde", "-1"}, "--borde: el espesor de borde no puede");
        const QString latin1 = "\"$D/d$(printf '\\351')x\"";
        fila("carpeta en Latin-1, sin catalogo", lente + QStringList{"--indice", "1.5"}, 0, "Tx_PcurvaExt", "", latin1);
        fila("carpeta en Latin-1, con catalogo", lente + QStringList{"--material", "CR-39"}, 2, "",
             "d\\xE9x\": su nombre no es", latin1);
        fila("un archivo en lugar de la carpeta", lente + QStringList{"--material", "CR-39"}, 2, "",
             "/KORVEN» es un archivo, no una carpeta", "\"$D/KORVEN/win\"");
        // Only the default data folder is made when missing.
        fila("carpeta que no existe, con catalogo", lente + QStringList{"--material", "CR-39"}, 2, "",
             "/nada\" no existe", "\"$D/nada\"");
    }
    void estados()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, salida);
        QFETCH(QString, error);
        QFETCH(QString, datos);
        QTemporaryDir dir;
        std::ofstream((dir.path() + "/KORVEN").toStdString()); // a file where a folder is wanted
        const QString orden = "D='" + dir.path() + "'; exec \"$0\" --datos " + datos + " \"$@\"";
        const Salida s = Correr("/bin/sh", QStringList{"-c", orden, VANTORA_CALC} + argumentos);
        QCOMPARE(s.estado, estado);
        QVERIFY2(salida.isEmpty() ? s.lineas.isEmpty() : !s.lineas.filter(salida).isEmpty(),
                 qPrintable(s.lineas.join('\n')));
        QVERIFY2(error.isEmpty() ? s.errores.isEmpty() : s.UnError("vantora-calc", error),
                 qPrintable(s.errores.join('\n')));
        if (!argumentos.contains("--material")) // no catalogue: no file touched
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"KORVEN"});
    }
};

QTEST_APPLESS_MAIN(TestCalculadora)
#include "test_calculadora.moc"
