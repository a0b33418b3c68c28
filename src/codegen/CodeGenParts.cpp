/*
 * Connects code generation to the rest of the program. One function calls the registration routine
 * of each language generator, the SQL parts and the code windows, and hands three handlers to the
 * dictionary's hooks; the other adds the window commands and is a separate call because it needs
 * the application object.
 */
#include "codegen/CodeGenParts.h"

#include "codegen/ada/AdaGenerator.h"
#include "codegen/browse/TBrowseForm.h"
#include "codegen/browse/TFindEntry.h"
#include "codegen/classmodel/TERDGenerateCode.h"
#include "codegen/codewindows/CodeWindowParts.h"
#include "codegen/cpp/CppGenerator.h"
#include "codegen/csharp/CSharpGenerator.h"
#include "codegen/dialogs/CustomizeCodeGeneration.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/fortranbasic/FortranBasicGenerator.h"
#include "codegen/inheritance/TInheritanceForm.h"
#include "codegen/java/JavaGenerator.h"
#include "codegen/pascal/PascalGenerator.h"
#include "codegen/php/PhpGenerator.h"
#include "codegen/sql/SQLParts.h"
#include "codegen/xojo/XojoGenerator.h"
#include "dictionary/services/DictionaryCodeServices.h"
#include "dictionary/services/DictionaryCommandServices.h"

void RegisterCodeGenParts()
{
    RegisterCppGenerator();
    RegisterPascalGenerator();
    RegisterFortranBasicGenerators();
    RegisterCSharpGenerator();
    RegisterJavaGenerator();
    RegisterPhpGenerator();
    RegisterXojoGenerator();
    RegisterSQLParts();
    RegisterAdaGenerator();
    RegisterClassModelCodeGeneration();
    // The dictionary reaches the dialog through this hook, so the dependency runs from code
    // generation to the dictionary and not back.
    DictionaryCommandHooks.CustomizeCodeGeneration.Register(CustomizeCodeGeneration);
    RegisterCodeWindowParts();
    RegisterBrowseWindow();
    RegisterInheritanceWindow();
    RegisterFindEntry();
    DictionaryCodeHooks.MemberDetailsEdited.Register(TakeMemberDetailsEdit);
    DictionaryCodeHooks.MemberDetailsShown.Register(ShowMemberView);
}

void RegisterCodeGenCommands(TApp &app)
{
    RegisterInheritanceCommands(app);
}
