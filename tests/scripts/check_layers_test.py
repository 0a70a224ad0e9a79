#!/usr/bin/env python3
"""scripts/check-layers on a small source tree: each case adds one file and expects either no
problem or one "file:line: message" line holding the given text."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers")

# The tree every case runs in: one header per layer and program, and test helpers.
TREE = {
    "src/platform/Format.h": "",
    "src/script/kvao/KVAO.h": '#include "platform/Format.h"\n',
    "src/core/model.h": '#include "script/kvao/KVAO.h"\n',
    "src/core/automation/MemberHelpers.h": "",
    "src/files/XmlParser.h": "",
    "src/dbdef/ModelDefs.h": "",
    "src/app/config/glob.h": "",
    "src/gen/gener2.h": "",
    "src/script/ScriptSite.h": "",
    "src/diagram/design.h": "",
    "src/app/frame/mdi.h": "",
    "src/cli/CliApp.h": "",
    "src/tools/ScratchGlobal.h": "",
    "tests/support/ScriptedUserInteraction.h": '#include "platform/Format.h"\n#include <string>\n',
    "tests/support/ModelFixture.h": '#include "core/model.h"\n',
    "tests/support/GenHelper.h": '#include "support/ModelFixture.h"\n#include "gen/gener2.h"\n',
    "tests/support/Nested.h": '#include "support/GenHelper.h"\n',
    "tests/support/Shipped.h": '#include "dbdef/ModelDefs.h"\n',
    "tests/support/Shipped.cpp": '#include "support/Shipped.h"\n#include "tools/ScratchGlobal.h"\n',
    "tests/support/Window.h": '#include "app/frame/mdi.h"\n',
    "tests/gen/GenTestSupport.h": '#include "gen/gener2.h"\n',
    "tests/data/odd/broken.h": '#include "gen/gener2.h"\n#include <QString>\n',
}

# (file, text, expected text of the one problem; None: no problem).
CASES = [
    # Own layer, lower layers, a subfolder, a header beside the file, system headers.
    ("src/core/Base.cpp", '#include "core/model.h"\n#include "platform/Format.h"\n', None),
    ("src/core/automation/X.cpp", '#include "core/automation/MemberHelpers.h"\n#include '
     '"MemberHelpers.h"\n#include <vector>\n', None),
    ("src/gen/Run.cpp", '#include "app/config/glob.h"\n#include "dbdef/ModelDefs.h"\n', None),
    # Upward includes, also through spacing and angle brackets.
    ("src/core/Base.cpp", '#include "core/model.h"\n#include "gen/gener2.h"\n',
     'src/core/Base.cpp:2: src/core may not include "gen/gener2.h" (gen is a higher layer'),
    ("src/platform/Guid.cpp", '  #  include <core/model.h>\n',
     "src/platform/Guid.cpp:1: src/platform may not include <core/model.h> (core is a higher"),
    ("src/files/XmlTools.cpp", '#include "files/NotWrittenYet.h"\n#include "dbdef/Later.h"\n',
     'src/files/XmlTools.cpp:2: src/files may not include "dbdef/Later.h"'),
    ("src/dbdef/ModelDef.cpp", '#include "tools/ScratchGlobal.h"\n',
     'src/dbdef may not include "tools/ScratchGlobal.h" (src/tools is a program'),
    # script/kvao sits below core, script above gen; app/config below gen, app at the top.
    ("src/script/kvao/Variant.cpp", '#include "script/ScriptSite.h"\n',
     "(script is a higher layer"),
    ("src/script/Host.cpp", '#include "script/kvao/KVAO.h"\n#include "gen/gener2.h"\n', None),
    ("src/app/config/config.cpp", '#include "app/frame/mdi.h"\n', "(app is a higher layer"),
    ("src/app/frame/mdi.cpp", '#include "app/config/glob.h"\n#include "diagram/design.h"\n',
     None),
    ("src/gen/Calc.cpp", '#include "cli/CliApp.h"\n', "(src/cli is a program over the layers)"),
    # Programs use everything but the Qt Widgets application.
    ("src/cli/main.cpp", '#include "diagram/design.h"\n#include "app/config/glob.h"\n'
     '#include "tools/ScratchGlobal.h"\n', None),
    ("src/cli/main.cpp", '#include "app/frame/mdi.h"\n',
     'src/cli may not include "app/frame/mdi.h" (the Qt Widgets application)'),
    ("bench/calc_bench.cpp", '#include "gen/gener2.h"\n#include "tools/ScratchGlobal.h"\n', None),
    ("tests/integration/Pg_test.cpp", '#include "app/frame/mdi.h"\n', "the Qt Widgets"),
    # Qt only in diagram/ and app/, never in app/config/.
    ("src/core/Font.cpp", "#include <QFont>\n",
     "src/core/Font.cpp:1: <QFont> is a Qt include; only src/diagram/ and src/app/"),
    ("src/app/config/SettingsStore.cpp", "#include <QtCore/QSettings>\n", "is a Qt include"),
    ("src/cli/main.cpp", "#include <QGuiApplication>\n", "is a Qt include"),
    ("tests/support/Painter.h", "#include <QPainter>\n", "is a Qt include"),
    ("tests/app/config/glob_test.cpp", "#include <QString>\n", "is a Qt include"),
    ("src/diagram/qt/QtCanvas.cpp", "#include <QPainter>\n#include <QtSvg/QSvgGenerator>\n",
     None),
    ("src/app/frame/mdi.cpp", "#include <QMainWindow>\n#include <Qsci/qsciscintilla.h>\n", None),
    ("tests/app/frame/mdi_test.cpp", "#include <QtTest/QTest>\n", None),
    ("src/core/Quantity.cpp", "#include <quadmath.h>\n", None),
    # Tests follow their folder; a helper counts at the highest layer it reaches.
    ("tests/core/model_test.cpp", '#include "support/ModelFixture.h"\n#include '
     '"support/ScriptedUserInteraction.h"\n', None),
    ("tests/core/model_test.cpp", '#include "gen/GenTestSupport.h"\n',
     'tests/core may not include "gen/GenTestSupport.h" (gen is a higher layer'),
    ("tests/core/model_test.cpp", '#include "support/GenHelper.h"\n',
     'tests/core may not include "support/GenHelper.h", a helper of gen (it includes '
     'gen/gener2.h)'),
    ("tests/files/x_test.cpp", '#include "support/Nested.h"\n', "a helper of gen"),
    ("tests/gen/x_test.cpp", '#include "support/GenHelper.h"\n#include "support/Nested.h"\n',
     None),
    ("tests/gen/x_test.cpp", '#include "support/Shipped.h"\n',
     'a helper of the programs (it includes tools/ScratchGlobal.h)'),
    ("tests/cli/cli_test.cpp", '#include "support/Shipped.h"\n', None),
    ("tests/cli/cli_test.cpp", '#include "support/Window.h"\n', "a helper of app"),
    ("tests/tools/Shipped_test.cpp", '#include "gen/gener2.h"\n#include "tools/ScratchGlobal.h"\n',
     None),
    # A folder without a place in the table.
    ("src/report/RepRtf.cpp", "", "src/report/RepRtf.cpp:1: folder src/report/ has no place"),
    ("tests/misc/x_test.cpp", "", "folder tests/misc/ has no place"),
]


class CheckLayers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="check_layers_")
        for path, text in TREE.items():
            cls.write(path, text)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    @classmethod
    def write(cls, path, text):
        full = os.path.join(cls.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *paths):
        return subprocess.run([sys.executable, SCRIPT, "--root", self.root, *paths],
                              capture_output=True, text=True)

    def test_cases(self):
        for path, text, expected in CASES:
            with self.subTest(path=path, text=text):
                existed = os.path.exists(os.path.join(self.root, path))
                self.assertFalse(existed, path)
                self.write(path, text)
                try:
                    result = self.run_check(path)
                finally:
                    os.remove(os.path.join(self.root, path))
                problems = result.stdout.splitlines() if result.returncode else []
                if expected is None:
                    self.assertEqual(0, result.returncode, result.stdout)
                else:
                    self.assertEqual(1, result.returncode, result.stdout)
                    self.assertEqual(1, len(problems), result.stdout)
                    self.assertIn(expected, problems[0])

    def test_whole_tree_skips_test_data_and_reports_every_problem(self):
        self.assertEqual(0, self.run_check().returncode)
        self.write("src/core/A.cpp", '#include "gen/gener2.h"\n#include <QString>\n')
        self.write("src/files/B.h", '#include "app/config/glob.h"\n')
        try:
            result = self.run_check()
        finally:
            os.remove(os.path.join(self.root, "src/core/A.cpp"))
            os.remove(os.path.join(self.root, "src/files/B.h"))
        self.assertEqual(1, result.returncode)
        self.assertEqual(["src/core/A.cpp:1", "src/core/A.cpp:2", "src/files/B.h:1"],
                         [line.split(": ")[0] for line in result.stdout.splitlines()])
        self.assertIn("3 include(s) break the layers", result.stderr)


if __name__ == "__main__":
    unittest.main()
