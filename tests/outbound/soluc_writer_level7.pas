{ Writes a SOLUC table as a level 7 dBase table, DIA and HORA as binary integer (I) fields.
  Usage: soluc_writer_level7 OUT_DIRECTORY LINES_FILE; each line PROF|DIA|HORA|ASIG|CODGRUPO|TAREA|AULA. }
program soluc_writer_level7;

{$mode objfpc}{$H+}

uses
  SysUtils, Classes, db, dbf;

var
  Table: TDbf;
  Lines, Parts: TStringList;
  I: Integer;
begin
  if ParamCount <> 2 then
  begin
    WriteLn(StdErr, 'usage: soluc_writer_level7 OUT_DIRECTORY LINES_FILE');
    Halt(2);
  end;
  Lines := TStringList.Create;
  Parts := TStringList.Create;
  Parts.Delimiter := '|';
  Parts.StrictDelimiter := True;
  Table := TDbf.Create(nil);
  try
    Lines.LoadFromFile(ParamStr(2));
    Table.FilePathFull := IncludeTrailingPathDelimiter(ParamStr(1));
    Table.TableName := 'SOLUC.DBF';
    Table.TableLevel := 7;
    Table.FieldDefs.Add('PROF', ftString, 4);
    Table.FieldDefs.Add('DIA', ftInteger);
    Table.FieldDefs.Add('HORA', ftInteger);
    Table.FieldDefs.Add('ASIG', ftString, 4);
    Table.FieldDefs.Add('CODGRUPO', ftString, 4);
    Table.FieldDefs.Add('TAREA', ftString, 12);
    Table.FieldDefs.Add('AULA', ftString, 4);
    Table.CreateTable;
    Table.Exclusive := True;
    Table.Open;
    for I := 0 to Lines.Count - 1 do
    begin
      if Lines[I] = '' then
        Continue;
      Parts.DelimitedText := Lines[I];
      Table.Append;
      Table.FieldByName('PROF').AsString := Parts[0];
      Table.FieldByName('DIA').AsInteger := StrToInt(Parts[1]);
      Table.FieldByName('HORA').AsInteger := StrToInt(Parts[2]);
      Table.FieldByName('ASIG').AsString := Parts[3];
      Table.FieldByName('CODGRUPO').AsString := Parts[4];
      Table.FieldByName('TAREA').AsString := Parts[5];
      Table.FieldByName('AULA').AsString := Parts[6];
      Table.Post;
    end;
    Table.Close;
  finally
    Table.Free;
    Parts.Free;
    Lines.Free;
  end;
end.
