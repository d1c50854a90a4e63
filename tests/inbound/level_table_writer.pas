{ Writes a level 7 level table with Free Pascal's TDbf, an engine independent of ours.
  Usage: level_table_writer FILE.DBF }
program level_table_writer;

{$mode objfpc}{$H+}

uses SysUtils, db, dbf;

procedure AddRow(Table: TDbf; Key: Integer; const Level, Study: string);
begin
  Table.Append;
  Table.FieldByName('X_OFERTAMATRIG').AsInteger := Key;
  Table.FieldByName('NIVEL_ABREV').AsString := Level;
  Table.FieldByName('ESTUDIO').AsString := Study;
  Table.Post;
end;

var
  Table: TDbf;
begin
  Table := TDbf.Create(nil);
  try
    Table.FilePathFull := ExtractFilePath(ExpandFileName(ParamStr(1)));
    Table.TableName := ExtractFileName(ParamStr(1));
    Table.TableLevel := 7;
    Table.FieldDefs.Add('X_OFERTAMATRIG', ftInteger);
    Table.FieldDefs.Add('NIVEL_ABREV', ftString, 10);
    Table.FieldDefs.Add('ESTUDIO', ftString, 60);
    Table.CreateTable;
    Table.Open;
    AddRow(Table, 3012, 'ESO', 'Educacion Secundaria Obligatoria');
    AddRow(Table, 123, 'BACH', 'Bachillerato');
    AddRow(Table, 77, '', 'Ciclo sin nivel');
    AddRow(Table, 123, 'OTRO', 'Fila repetida');
    Table.Close;
  finally
    Table.Free;
  end;
end.
